// velmora-sim as a user runs it: its command line, the exact trace format,
// the summary, and the same bytes for the same seed.
#include "sim/simulator.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_options.h"

namespace {

// Holds one run's results: status stays -1 unless the shell exited normally, and out/err are the
// contents of the files the run's standard output and error went to.
struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads a whole file as raw bytes; a file that could not be opened gives an empty string, which is
// what runs redirected elsewhere rely on for `out`.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs velmora-sim through the shell with `args`, after `launcher` if given;
// its standard output goes where `stdoutTo` says (a shell redirection), or
// else is read back.
SimRun runSim(const std::string& args, const std::string& stdoutTo = "",
              const std::string& launcher = "") {
  // CTest runs the tests of this file side by side: each run gets its own files.
  static int runs = 0;
  // The pid and a per-process counter together give every call distinct file names, both within
  // one test process and across processes running at once.
  const std::string stem = ::testing::TempDir() + "/velmora-sim-" + std::to_string(getpid()) + "-" +
                           std::to_string(++runs);
  const std::string out = stem + ".out";
  const std::string err = stem + ".err";
  // With a redirection given, the `.out` file is never created, so `run.out` comes back empty and
  // removing it simply fails.
  const std::string redirect = stdoutTo.empty() ? ">" + out : stdoutTo;
  // An empty launcher leaves only a leading space, which the shell ignores; a launcher such as
  // "timeout 60" wraps the simulator alone.
  const std::string command =
      launcher + " " + VELMORA_SIM_PATH + " " + args + " " + redirect + " 2>" + err;
  SimRun run;
  const int raw = std::system(command.c_str());
  // A shell killed by a signal gives -1; a child killed by a signal is reported by the shell as
  // 128 plus the signal's number.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

// Splits on newlines; a final newline adds no empty last element, so a one-line message counts as
// one.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// Every rejected command line must end with status 2, print nothing on stdout, and print exactly
// one stderr line that names the program.
TEST(SimCommandLine, BadValuesGiveOneLineAndStatusTwo) {
  // Covers numbers out of range or malformed, options missing their value, unknown words, option
  // pairs the parser refuses together, and match names with a wrong length, letter or digit.
  const char* bad[] = {
      "--nodes 121",
      "--nodes 525",
      "--nodes 105",
      "--nodes",
      "--nodes abc",
      "--nodes 1e2",
      "--nodes -120",
      "--matches 0",
      "--matches 2147483648",
      "--seed -1",
      "--seed 4294967296",
      "--speed 3",
      "--speed 32",
      "--speed 0",
      "--max-turns 0",
      "--max-turns",
      "--bogus",
      "extra",
      "--nodes 120 --speed",
      "--csv --trace",
      "--trace --matches 2 --csv",
      "--match 0a1b2c3d",
      "--match 0a1b2c3dX",
      "--match 0a1b2c3g",
      "--match 0a1b2c3dPP",
      "--seed 3 --match 0a1b2c3dP",
  };
  for (const char* args : bad) {
    const SimRun run = runSim(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    const std::vector<std::string> errLines = lines(run.err);
    ASSERT_EQ(errLines.size(), 1u) << args << ": " << run.err;
    EXPECT_NE(errLines[0].find("velmora-sim"), std::string::npos) << run.err;
  }
}

TEST(SimCommandLine, MessagesSayWhatIsAllowed) {
  char buffer[512] = {};
  // One byte is held back from the stream so the zeroed buffer always keeps a terminating NUL for
  // the string checks below.
  std::FILE* err = fmemopen(buffer, sizeof buffer - 1, "w");
  game::SimOptions options;
  const char* args[] = {"velmora-sim", "--speed", "3"};
  // The third argument is the seed used when none is given; parsing "--speed 3" fails and writes
  // its message to `err`.
  EXPECT_FALSE(app::parseSimOptions(3, args, 0, options, err));
  std::fclose(err);
  EXPECT_NE(std::string(buffer).find("1, 2, 4, 8 or 16"), std::string::npos) << buffer;
  EXPECT_NE(std::string(buffer).find("\"3\""), std::string::npos) << buffer;
}

// Each shown value is quoted, with control bytes written as escapes, e.g. ESC as \x1b, CR as \x0d,
// a newline as \n; a value of 100000 bytes shows only its first 40 bytes, then its length.
TEST(SimCommandLine, ValuesFromTheShellAreShownEscapedAndCut) {
  const std::string longValue(100000, '1');
  const std::string args[] = {
      "--nodes \"$(printf '120\\nx')\"",         // a newline would split the line
      "--seed \"$(printf '1\\033[2J\\r\\t')\"",  // a terminal escape and the rest
      "\"$(printf '\\033[31m')--nodes\"",        // an unknown argument is quoted alike
      "--matches " + longValue,
  };
  const std::string shown[] = {
      "\"120\\nx\"",
      "\"1\\x1b[2J\\x0d\\t\"",
      "\"\\x1b[31m--nodes\"",
      "\"" + longValue.substr(0, 40) + "\"... (100000 bytes)",
  };
  for (int i = 0; i < 4; ++i) {
    const SimRun run = runSim(args[i]);
    EXPECT_EQ(run.status, 2) << args[i].substr(0, 40);
    ASSERT_EQ(lines(run.err).size(), 1u) << run.err.substr(0, 200);
    EXPECT_LT(run.err.size(), 300u);
    EXPECT_NE(run.err.find(shown[i]), std::string::npos) << run.err;
    // Every byte before the message's final newline must be printable; a char above 0x7f is
    // negative and fails this too.
    for (char c : run.err.substr(0, run.err.size() - 1)) EXPECT_GE(c, ' ') << run.err;
  }
}

TEST(SimCommandLine, HelpPrintsTheUsageAndPlaysNothing) {
  // "--help" wins even over a later unknown argument: status 0, no stderr, and stdout exactly the
  // usage text.
  for (const char* args : {"--help", "-h", "--nodes 135 --help --bogus"}) {
    const SimRun run = runSim(args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.err, "") << args;
    EXPECT_EQ(run.out, app::kSimUsage) << args;
  }
}

// A failed write is said on stderr, once, with its cause, and the run stops
// there rather than playing the remaining matches into the void: the longest
// run there is would otherwise outlast its minute.
TEST(SimCommandLine, WriteFailuresAreReportedWithTheirCause) {
  // `error` is the errno whose strerror text the single stderr line must contain.
  struct Case {
    const char* args;
    const char* stdoutTo;
    int error;
  };
  // Writing to /dev/full fails with ENOSPC and ">&-" closes stdout, giving EBADF; the near-endless
  // last run only ends within the timeout if the first failed write stops it.
  const Case cases[] = {
      {"--matches 3 --trace", ">/dev/full", ENOSPC},
      {"--matches 3", ">&-", EBADF},
      {"--help", ">/dev/full", ENOSPC},
      {"--matches 2147483647 --trace", ">/dev/full", ENOSPC},
  };
  for (const Case& c : cases) {
    // Had the run not stopped, timeout would kill it and report status 124 rather than the
    // expected 1.
    const SimRun run = runSim(c.args, c.stdoutTo, "timeout 60");
    EXPECT_EQ(run.status, 1) << c.args << " " << c.stdoutTo;
    ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(std::strerror(c.error)), std::string::npos) << run.err;
  }

  // A reader that has read enough and gone is not a failure: the simulator
  // ends quietly, by SIGPIPE, as other tools in a pipeline do.
  const std::string stem = ::testing::TempDir() + "/velmora-sim-pipe-" + std::to_string(getpid());
  // head exits after 300 bytes, so the simulator's next write hits a closed pipe; its own status
  // is saved to a file, since the pipeline's status is head's.
  const std::string command = std::string("{ timeout 60 ") + VELMORA_SIM_PATH +
                              " --matches 2147483647 --trace 2>" + stem + ".err; echo $? >" + stem +
                              ".status; } | head -c 300 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // 141 is the shell's 128 plus 13, the number of SIGPIPE.
  EXPECT_EQ(slurp(stem + ".status"), "141\n");
  EXPECT_EQ(slurp(stem + ".err"), "");
  std::remove((stem + ".err").c_str());
  std::remove((stem + ".status").c_str());
}

TEST(SimCommandLine, DefaultsAndEveryOption) {
  game::SimOptions options;
  const char* none[] = {"velmora-sim"};
  // With no options the seed is the one passed in, 777 here, and the rest take their defaults.
  ASSERT_TRUE(app::parseSimOptions(1, none, 777, options, stderr));
  EXPECT_EQ(options.nodes, 120);
  EXPECT_EQ(options.matches, 1);
  EXPECT_EQ(options.seed, 777u);
  EXPECT_EQ(options.speed, 1.0f);
  EXPECT_EQ(options.maxTurns, 2000);
  EXPECT_FALSE(options.trace);
  EXPECT_FALSE(options.csv);
  // Twelve words, so argc is 12; the same options object is filled again and every option given
  // overrides it.
  const char* all[] = {"velmora-sim", "--nodes", "510", "--matches",   "3", "--seed",
                       "4294967295",  "--speed", "16",  "--max-turns", "9", "--trace"};
  ASSERT_TRUE(app::parseSimOptions(12, all, 0, options, stderr));
  EXPECT_EQ(options.nodes, 510);
  EXPECT_EQ(options.matches, 3);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.speed, 16.0f);
  EXPECT_EQ(options.maxTurns, 9);
  EXPECT_TRUE(options.trace);
}

// Walks the trace line by line against its grammar and adds the results up to compare with the
// summary line.
TEST(SimOutput, TraceFollowsTheFormatAndAddsUp) {
  const SimRun run = runSim("--nodes 135 --matches 3 --seed 12345 --trace");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> out = lines(run.out);
  ASSERT_FALSE(out.empty());

  // 135 nodes make a 15x9 grid and 135/5 = 27 pieces a side, so squads are one, two or three
  // thirds of 27.
  const std::regex matchLine(
      R"(match (\d+) nodes=135 grid=15x9 boards=([1-9]\d*) squads=(9|18|27)/(9|18|27) opening=(PIRAMIDES|ESFERAS) name=[0-9a-f]{8}([PE]))");
  const std::regex turnLine(R"(turn (\d+) (PIRAMIDES|ESFERAS) phase=([0-3]))");
  const std::regex pieceLine(R"([PE]( \d+,[01],[012]){27})");
  const std::regex resultLine(R"(result (\d+) winner=(PIRAMIDES|ESFERAS|none) turns=(\d+))");
  const std::regex summaryLine(
      R"(summary matches=3 piramides=(\d+) esferas=(\d+) undecided=(\d+) turns=(\d+))");

  // wins counts piramides, esferas and undecided in that order, matching the summary's fields.
  int match = 0, turn = 0, totalTurns = 0, wins[3] = {0, 0, 0};
  std::string opening, lastMover;
  std::smatch m;
  // The last line is left out of the loop because it must be the summary.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    const std::string& line = out[i];
    if (std::regex_match(line, m, matchLine)) {
      EXPECT_EQ(std::stoi(m[1]), ++match);
      // `opening` starts empty, so the first match passes and each later one must differ from the
      // one before.
      EXPECT_NE(m[5], opening) << "matches alternate their opening side";
      opening = m[5];
      EXPECT_EQ(m[6], opening.substr(0, 1)) << "the name's letter is the opening side's";
      lastMover.clear();
      turn = 0;
    } else if (std::regex_match(line, m, turnLine)) {
      EXPECT_EQ(std::stoi(m[1]), ++turn);
      if (turn == 1) {
        EXPECT_EQ(m[2], opening);
      }
      EXPECT_NE(m[2], lastMover) << "sides alternate turn by turn";
      lastMover = m[2];
      // Each turn line must be followed by the P line then the E line; the increments consume
      // both.
      ASSERT_TRUE(std::regex_match(out[++i], pieceLine) && out[i][0] == 'P') << out[i];
      ASSERT_TRUE(std::regex_match(out[++i], pieceLine) && out[i][0] == 'E') << out[i];
    } else if (std::regex_match(line, m, resultLine)) {
      EXPECT_EQ(std::stoi(m[1]), match);
      EXPECT_EQ(std::stoi(m[3]), turn);
      totalTurns += turn;
      ++wins[m[2] == "PIRAMIDES" ? 0 : m[2] == "ESFERAS" ? 1 : 2];
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  ASSERT_TRUE(std::regex_match(out.back(), m, summaryLine)) << out.back();
  EXPECT_EQ(match, 3);
  EXPECT_EQ(std::stoi(m[1]), wins[0]);
  EXPECT_EQ(std::stoi(m[2]), wins[1]);
  EXPECT_EQ(std::stoi(m[3]), wins[2]);
  EXPECT_EQ(std::stoi(m[4]), totalTurns);
}

// With one turn allowed, the trace is six lines: match, turn, P, E, result and summary; nothing
// has moved, so every piece is alive in state 0 and nobody has won.
TEST(SimOutput, OpeningTurnMovesNothing) {
  const SimRun run = runSim("--seed 5 --trace --max-turns 1");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> out = lines(run.out);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[1], "turn 1 PIRAMIDES phase=1");
  EXPECT_EQ(out[2],
            "P 13,1,0 12,1,0 1,1,0 26,1,0 24,1,0 2,1,0 25,1,0 14,1,0 39,1,0 36,1,0 3,1,0 "
            "37,1,0 15,1,0 38,1,0 27,1,0 52,1,0 48,1,0 4,1,0 49,1,0 16,1,0 50,1,0 28,1,0 51,1,0 "
            "40,1,0");
  EXPECT_EQ(out[3],
            "E 106,1,0 107,1,0 118,1,0 93,1,0 95,1,0 117,1,0 94,1,0 105,1,0 80,1,0 83,1,0 "
            "116,1,0 82,1,0 104,1,0 81,1,0 92,1,0 67,1,0 71,1,0 115,1,0 70,1,0 103,1,0 69,1,0 "
            "91,1,0 68,1,0 79,1,0");
  EXPECT_EQ(out[4], "result 1 winner=none turns=1");
  EXPECT_EQ(out[5], "summary matches=1 piramides=0 esferas=0 undecided=1 turns=1");
}

// Same seed, same bytes; speed 16 must not change the trace, and a neighbouring seed must.
TEST(SimOutput, SameSeedSameBytesAndSpeedChangesNothingButTime) {
  const SimRun a = runSim("--nodes 300 --matches 2 --seed 4242 --trace");
  const SimRun b = runSim("--nodes 300 --matches 2 --seed 4242 --trace");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // The speed only changes how many frames a move takes, never a decision.
  const SimRun fast = runSim("--nodes 300 --matches 2 --seed 4242 --trace --speed 16");
  EXPECT_EQ(a.out, fast.out);
  const SimRun other = runSim("--nodes 300 --matches 2 --seed 4243 --trace");
  EXPECT_NE(a.out, other.out);
}

// Splits a CSV row on commas with no quoting, which the rows here never need.
std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> result;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) result.push_back(field);
  return result;
}

std::string lowered(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 0x7f.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What the trace tells of one match, in the CSV's own words.
std::vector<std::string> rowFromTrace(const std::vector<std::string>& trace, std::size_t& i) {
  // Consumes one match from `trace[i]` up to its result line, leaving `i` on the next match line,
  // and returns its fields in the CSV's column order.
  static const std::regex matchLine(
      R"(match (\d+) nodes=(\d+) grid=(\d+x\d+) boards=\d+ squads=(\d+)/(\d+) opening=(\w+) name=(\w+))");
  static const std::regex resultLine(R"(result \d+ winner=(\w+) turns=(\d+))");
  std::smatch m;
  EXPECT_TRUE(std::regex_match(trace[i], m, matchLine)) << trace[i];
  const int nodes = std::stoi(m[2]);
  // For example 135 nodes give 27 pieces and a third of 9, so a squad of 18 is 18/9 = 2, "medio".
  const auto stance = [nodes](const std::string& size) {
    const int third = nodes / 5 / 3;
    const std::string names[] = {"", "defensa", "medio", "ataque"};
    return names[std::stoi(size) / third];
  };
  std::vector<std::string> row = {m[1], m[2],         m[3],         m[4],
                                  m[5], stance(m[4]), stance(m[5]), lowered(m[6])};
  const std::string name = m[7];
  std::string lastP, lastE;
  // Keeps the last P and E lines, the positions the match ends in; on leaving, `m` holds the
  // result line.
  for (++i; i < trace.size() && !std::regex_match(trace[i], m, resultLine); ++i) {
    if (trace[i][0] == 'P') lastP = trace[i];
    if (trace[i][0] == 'E') lastE = trace[i];
  }
  // Each piece is " node,alive,state".
  const auto alive = [](const std::string& pieces) {
    int count = 0;
    for (std::size_t at = pieces.find(",1,"); at != std::string::npos;
         at = pieces.find(",1,", at + 1)) {
      ++count;
    }
    return std::to_string(count);
  };
  // The trace's "none" is the CSV's "undecided".
  row.push_back(m[1] == "none" ? "undecided" : lowered(m[1]));
  row.push_back(m[2]);
  row.push_back(alive(lastP));
  row.push_back(alive(lastE));
  row.push_back(name);
  ++i;
  return row;
}

TEST(SimOutput, CsvRowsAgreeWithTheTraceOfTheSameSeed) {
  const std::string common = "--nodes 135 --matches 6 --seed 2024 --max-turns 35";
  const SimRun csv = runSim(common + " --csv");
  const SimRun trace = runSim(common + " --trace");
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(trace.status, 0) << trace.err;
  EXPECT_EQ(csv.err, "");
  const std::vector<std::string> rows = lines(csv.out);
  // Six matches give six rows after the header, with no summary row in CSV.
  ASSERT_EQ(rows.size(), 7u) << "a header, one row per match, no summary";
  EXPECT_EQ(rows[0],
            "match,nodes,grid,squad_piramides,squad_esferas,stance_piramides,stance_esferas,"
            "opening,winner,turns,alive_piramides,alive_esferas,name");
  const std::vector<std::string> traced = lines(trace.out);
  std::size_t at = 0;
  std::set<std::string> winners;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // `at` moves forward one match per call, so rows and traced matches pair up in order.
    const std::vector<std::string> expected = rowFromTrace(traced, at);
    EXPECT_EQ(fields(rows[r]), expected) << rows[r];
    winners.insert(expected[8]);
  }
  // The bound of 35 turns leaves some matches open: all three outcomes are seen.
  EXPECT_EQ(winners.size(), 3u);
  // The CSV, like the trace, is the same bytes when run again.
  EXPECT_EQ(csv.out, runSim(common + " --csv").out);
}

// A match's name carries all the match needs: the third match of a seeded
// run, played alone from its name, is the same match turn for turn.
TEST(SimOutput, ANamedMatchIsTheMatchOfThatName) {
  const std::string common = "--nodes 150 --matches 3 --seed 77";
  const std::vector<std::string> rows = lines(runSim(common + " --csv").out);
  ASSERT_EQ(rows.size(), 4u);
  const std::string name = fields(rows[3]).back();
  const std::string full = runSim(common + " --trace").out;
  // Cuts the third match out of the full trace and renumbers its match and result lines, e.g.
  // "result 3 " becomes "result 1 ", as a match played alone is numbered 1.
  std::string third = full.substr(full.find("\nmatch 3 ") + 1);
  third.erase(third.find("summary "));
  for (const char* number : {"match 3 ", "result 3 "}) {
    third.replace(third.find(number), std::strlen(number),
                  std::string(number, 0, std::strlen(number) - 2) + "1 ");
  }
  const SimRun alone = runSim("--nodes 150 --match " + name + " --trace");
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.out.substr(0, alone.out.find("summary ")), third);

  // With --matches, the matches after it follow from the generator, as the
  // game sets them up after it: the first two of a chain are the chain
  // started from its second.
  const std::vector<std::string> chain =
      lines(runSim("--nodes 150 --match " + name + " --matches 3 --jobs 2 --csv").out);
  ASSERT_EQ(chain.size(), 4u);
  const std::vector<std::string> after =
      lines(runSim("--nodes 150 --match " + fields(chain[2]).back() + " --matches 2 --csv").out);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(fields(after[1]).back(), fields(chain[2]).back());
  EXPECT_EQ(fields(after[2]).back(), fields(chain[3]).back());
  // Consecutive names must differ, or the two checks above would prove nothing.
  EXPECT_NE(fields(chain[3]).back(), fields(chain[2]).back());
}

// Any tournament is shared out among processes, the built-in armies' too,
// with the same bytes whatever their number: match k is the match named
// from the seed and k, the pyramids opening the odd ones.
TEST(SimOutput, ATournamentIsTheSameWhateverTheJobs) {
  const std::string common = "--nodes 135 --matches 5 --seed 2024 --max-turns 60";
  const SimRun one = runSim(common + " --trace --jobs 1");
  ASSERT_EQ(one.status, 0) << one.err;
  // Three processes must write the same trace as one.
  EXPECT_EQ(runSim(common + " --trace --jobs 3").out, one.out);
  const SimRun rows = runSim(common + " --csv --jobs 2");
  ASSERT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(rows.out, runSim(common + " --csv --jobs 1").out);
  const std::vector<std::string> csv = lines(rows.out);
  ASSERT_EQ(csv.size(), 6u);
  for (std::size_t r = 1; r < csv.size(); ++r) {
    const std::string name = fields(csv[r]).back();
    const SimRun alone = runSim("--nodes 135 --max-turns 60 --csv --match " + name);
    ASSERT_EQ(lines(alone.out).size(), 2u) << alone.err;
    // The same row but for the match's number, 1 when played alone.
    std::vector<std::string> expected = fields(csv[r]);
    expected[0] = "1";
    EXPECT_EQ(fields(lines(alone.out)[1]), expected);
    // Odd-numbered matches, 1, 3 and 5, are opened by the pyramids, so their names end in P.
    EXPECT_EQ(name.back(), r % 2 == 1 ? 'P' : 'E') << r;
  }
}

TEST(SimOutput, WithoutTraceOnlyTheSummary) {
  const SimRun run = runSim("--matches 4 --seed 9");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> out = lines(run.out);
  ASSERT_EQ(out.size(), 1u);
  // A zero result from rfind at position 0 means the line starts with that prefix.
  EXPECT_EQ(out[0].rfind("summary matches=4 ", 0), 0u) << out[0];
}

}  // namespace
