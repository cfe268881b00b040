// Sides played by programs, as velmora-sim runs them: every way a program
// can fail ends its match in a forfeit for the right reason, with nothing of
// it left running; a program sees the match the trace tells, with nothing of
// the engine's but its two pipes; a replay gives the same trace and refuses
// one that was changed; a tournament comes out the same whatever the number
// of processes sharing it, and leaks nothing over a hundred matches.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSim = VELMORA_SIM_PATH;
const std::string kArmies = VELMORA_TEST_ARMIES;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class Armies : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-armies-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    int status = -1;  // the exit status, or 128 + the signal
    std::string out;
    std::string err;
  };

  // velmora-sim with `args` (a shell's words), in the test's folder.
  Run sim(const std::string& args, const std::string& before = "") {
    const std::string command = "cd " + dir_ + " && " + before + " VELMORA_TEST_DIR=" + dir_ +
                                " timeout 120 " + kSim + " " + args + " >out 2>err";
    Run run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = slurp(dir_ + "/out");
    run.err = slurp(dir_ + "/err");
    return run;
  }

  // Whether any process of the group a program wrote down is left.
  bool groupLeft(const std::string& name) {
    const int group = std::atoi(slurp(dir_ + "/" + name + ".group").c_str());
    return group > 0 && (kill(-group, 0) == 0 || errno != ESRCH);
  }

  // The `sleep 613` escaper.py left for `kind`, if it is still there after
  // up to `waitMs`: its process id, or 0 once it is gone. -1 where the
  // program never wrote it down.
  int escapeeLeft(const std::string& kind, int waitMs = 0) {
    const int pid = std::atoi(slurp(dir_ + "/" + kind + ".left").c_str());
    if (pid <= 0) return -1;
    for (int waited = 0;; waited += 20) {
      const std::string command = slurp("/proc/" + std::to_string(pid) + "/cmdline");
      if (command != std::string("sleep\0"
                                 "613\0",
                                 10))
        return 0;
      if (waited >= waitMs) return pid;
      usleep(20000);
    }
  }

  std::string dir_;
};

// Each faulty program ends its match at once with the other side's win by
// forfeit: the trace's last lines say which side and why, one line of
// standard error says it to a person, the status stays 0, and no process of
// the program's group is left.
TEST_F(Armies, EveryFaultIsAForfeitForItsReasonAndNothingIsLeft) {
  const std::map<std::string, std::string> reasons = {
      {"crash", "signal"}, {"hang", "timeout"}, {"wrong", "badline"}, {"twice", "twice"},
      {"flood", "flood"},  {"close", "closed"}, {"child", "exit"},    {"notyours", "notyours"}};
  for (const auto& [kind, reason] : reasons) {
    SCOPED_TRACE(kind);
    const Run run = sim("--nodes 120 --match 7eddc1d1E --trace --turn-time 400 --esferas '" +
                        kArmies + "/faulty.sh " + kind + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 6u);
    // The Esferas open this match: their first turn is the first.
    EXPECT_EQ(lines[2], "forfeit 1 ESFERAS " + reason);
    EXPECT_EQ(lines[lines.size() - 4],
              "result 1 winner=PIRAMIDES turns=1 forfeit=ESFERAS reason=" + reason);
    const std::vector<std::string> said = linesOf(run.err);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back().rfind("velmora-sim: match 1 (7eddc1d1E): the esferas program ", 0), 0u)
        << run.err;
    EXPECT_NE(said.back().find("; the piramides win"), std::string::npos) << run.err;
    EXPECT_FALSE(groupLeft(kind));
  }

  // A program that never reads: the 510-node set-up fills its pipe and the
  // first turn does not fit. The engine does not wait on it past the limit.
  const Run run = sim("--nodes 510 --match 0000002aP --trace --turn-time 300 --esferas 'python3 " +
                      kArmies + "/noread.py'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nforfeit 2 ESFERAS noread\n"), std::string::npos) << run.err;
  EXPECT_FALSE(groupLeft("noread"));

  // A command that cannot run at all is no match: one line, and 2, and no
  // CSV header, also where only its running tells (the shell's syntax).
  for (const std::string& command :
       {std::string("no-such-army"), kArmies + "/noread.py", std::string("true && no-such-army")}) {
    const Run bad = sim("--nodes 120 --matches 3 --csv --esferas '" + command + "'");
    EXPECT_EQ(bad.status, 2) << command;
    EXPECT_EQ(bad.out, "") << command;
    EXPECT_NE(bad.err.find("velmora-sim: the command of --esferas cannot be run"),
              std::string::npos)
        << bad.err;
  }
}

// Whatever a program leaves running, in another session (setsid), orphaned
// by a double fork or as a daemon with every descriptor closed, is ended
// with its match: when the program exits first, when it plays to the end,
// and when the simulator itself is killed while the program thinks.
TEST_F(Armies, NothingAProgramStartedOutlivesItsMatch) {
  for (const std::string kind : {"setsid", "double", "daemon"}) {
    for (const std::string mode : {"exit", "play"}) {
      SCOPED_TRACE(kind + " " + mode);
      const Run run = sim("--nodes 120 --seed 3 --max-turns 6 --esferas 'python3 " + kArmies +
                          "/escaper.py " + kind + " " + mode + "'");
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err.empty(), mode == "play") << run.err;
      EXPECT_EQ(escapeeLeft(kind), 0);
    }
  }
  const std::string command = "cd " + dir_ + " && { VELMORA_TEST_DIR=" + dir_ + " " + kSim +
                              " --nodes 120 --turn-time 60000 --esferas 'python3 " + kArmies +
                              "/escaper.py daemon hang' >out 2>err & sim=$!; "
                              "while [ ! -s daemon.left ]; do sleep 0.02; done; kill -9 $sim; }";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(escapeeLeft("daemon", 5000), 0);
}

// The same holds for a plain user: no privilege is needed. Run as nobody
// where the test runs as root.
TEST_F(Armies, NothingOutlivesItsMatchForAPlainUser) {
  std::string as;
  if (geteuid() == 0) {
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups env";
    if (std::system((as + " test -x " + kSim + " -a -r " + kArmies + "/escaper.py").c_str()) != 0) {
      GTEST_SKIP() << "the build cannot be run by the user nobody from where it lies";
    }
    fs::permissions(dir_, fs::perms::all);
  }
  const Run run = sim("--nodes 120 --seed 3 --max-turns 6 --esferas 'python3 " + kArmies +
                          "/escaper.py setsid exit'",
                      as);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("the esferas program exited with status 0"), std::string::npos) << run.err;
  EXPECT_EQ(escapeeLeft("setsid"), 0);
}

// A program's standard error always ends on a whole line, so the forfeit's
// line starts one of its own, passed through or in its log; with
// --army-log the log ends with that line too, and a log is cut at 4 MiB
// with a line that says so.
TEST_F(Armies, StandardErrorEndsOnAWholeLineAndALogIsCapped) {
  const std::string unended = "--nodes 120 --seed 3 --esferas '" + kArmies + "/faulty.sh unended'";
  const Run passed = sim(unended);
  EXPECT_EQ(passed.status, 0) << passed.err;
  const std::vector<std::string> said = linesOf(passed.err);
  ASSERT_EQ(said.size(), 2u) << passed.err;
  EXPECT_EQ(said[0], "last words, no newline");
  EXPECT_EQ(said[1].rfind("velmora-sim: match 1 (", 0), 0u) << said[1];
  EXPECT_NE(said[1].find("exited with status 3; the piramides win"), std::string::npos);
  // The same where the simulator starts with its standard input closed, and
  // a pipe of ours takes its number.
  const Run closedInput = sim(unended + " <&-");
  EXPECT_EQ(closedInput.err, passed.err);

  fs::create_directory(dir_ + "/logs");
  const Run logged = sim(unended + " --army-log logs");
  EXPECT_EQ(logged.status, 0) << logged.err;
  const std::string name = said[1].substr(22, 9);
  EXPECT_EQ(slurp(dir_ + "/logs/" + name + ".esferas.log"),
            "last words, no newline\n" + said[1] + "\n");
  EXPECT_EQ(logged.err, said[1] + "\n");

  const Run chatty = sim("--nodes 120 --seed 3 --matches 2 --jobs 2 --army-log logs --esferas '" +
                         kArmies + "/faulty.sh chatty'");
  EXPECT_EQ(chatty.status, 0) << chatty.err;
  const std::vector<std::string> forfeits = linesOf(chatty.err);
  ASSERT_EQ(forfeits.size(), 2u) << chatty.err;
  for (const std::string& line : forfeits) {
    const std::string log = slurp(dir_ + "/logs/" + line.substr(22, 9) + ".esferas.log");
    EXPECT_LE(log.size(), (4u << 20) + 300);
    const std::vector<std::string> lines = linesOf(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("velmora: the log is cut here, at 4 MiB", 0), 0u);
    EXPECT_EQ(lines.back(), line);
    EXPECT_EQ(lines.front(), "a line of standard error, over and over");
  }
}

// A program that played its first match and cannot be started at a later
// one forfeits that match (exit), and the tournament goes on to its summary.
TEST_F(Armies, ACommandThatFailsToStartLaterForfeitsThatMatch) {
  const Run run = sim("--nodes 120 --seed 4 --matches 3 --jobs 1 --max-turns 40 --csv --esferas '" +
                      kArmies + "/once.sh'");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = linesOf(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  EXPECT_EQ(rows[1].substr(rows[1].size() - 2), ",,");
  for (std::size_t r = 2; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].substr(rows[r].size() - 13), ",esferas,exit") << rows[r];
  }
  const std::vector<std::string> said = linesOf(run.err);
  ASSERT_EQ(said.size(), 2u) << run.err;
  EXPECT_NE(said[0].find("the esferas program could not be run (status 127)"), std::string::npos)
      << said[0];
  const Run summary = sim("--nodes 120 --seed 4 --matches 3 --jobs 1 --max-turns 40 --esferas '" +
                              kArmies + "/once.sh'",
                          "rm -f once.played &&");
  EXPECT_EQ(summary.status, 0) << summary.err;
  const std::size_t side = summary.out.find("side esferas program wins=0 ");
  ASSERT_NE(side, std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find(" forfeits=2 ", side), std::string::npos) << summary.out;
}

// A program's output is a stream of answers: the same bytes written all at
// once before the set-up is read, each answer after its question, or each
// answer's first line 50 ms after the answer before it make the same match,
// byte for byte, with its forfeit at the same turn. Three runs of each.
TEST_F(Armies, TheSameBytesMakeTheSameMatchWhenEverTheyAreWritten) {
  std::string first;
  for (int run = 0; run < 3; ++run) {
    for (const char* mode : {"ahead", "asked", "late"}) {
      SCOPED_TRACE(mode);
      const Run played = sim("--nodes 120 --match 7eddc1d1E --trace --esferas 'python3 " + kArmies +
                             "/stream.py " + mode + "'");
      ASSERT_EQ(played.status, 0) << played.err;
      if (first.empty()) first = played.out;
      EXPECT_EQ(played.out, first);
    }
  }
  // The Esferas open: their eighth answer, which moves piece 3 twice, is
  // turn 15's.
  EXPECT_NE(first.find("\nforfeit 15 ESFERAS twice\n"), std::string::npos) << first;
}

// What a program is told agrees with the trace: at each of its turns, every
// piece where the trace left it, and how each of its moves went, the skips as
// the trace says them. It has its side in VELMORA_SIDE, no descriptor but
// its standard three, and the memory limit asked for.
TEST_F(Armies, AProgramSeesTheMatchTheTraceTells) {
  const Run run = sim("--nodes 165 --seed 3 --trace --army-memory 512 --piramides 'python3 " +
                      kArmies + "/wanderer.py told.txt'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> told = linesOf(slurp(dir_ + "/told.txt"));
  ASSERT_GT(told.size(), 10u);
  EXPECT_EQ(told[0], "start side=piramides fds=[0, 1, 2, 3] 536870912");
  EXPECT_EQ(told[1], "velmora 1");
  // What it may draw, before the board.
  EXPECT_EQ(told[6], "drawings 300 4 80 yellow white cyan magenta orange black");
  EXPECT_EQ(told[7].rfind("board 165 ", 0), 0u) << told[7];

  // The trace: each turn's piece lines, and each program turn's skips.
  std::map<long long, std::string> piecesAfter;  // "P ..." then "E ..." at the end of turn k
  std::map<long long, std::vector<std::string>> skips;
  const std::vector<std::string> trace = linesOf(run.out);
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const std::vector<std::string> w = wordsOf(trace[i]);
    if (w[0] == "turn") piecesAfter[std::stoll(w[1])] = trace[i + 1] + "\n" + trace[i + 2];
    if (w[0] == "skip") skips[std::stoll(w[1])].push_back(w[3] + " " + w[4]);
    if (w[0] == "match") {
      // The set-up's pieces are the trace's first positions before any move.
      piecesAfter[0] = "";
    }
  }
  long long turn = 0;
  long long previous = -1;
  std::string pieces[2];
  std::vector<std::string> outcomes;
  int turnsTold = 0;
  for (const std::string& line : told) {
    const std::vector<std::string> w = wordsOf(line);
    if (w.empty()) continue;
    if (w[0] == "turn") {
      turn = std::stoll(w[1]);
      pieces[0] = "P";
      pieces[1] = "E";
      outcomes.clear();
    } else if (w[0] == "outcome" && w[3] == "skipped") {
      outcomes.push_back(w[1] + w[2] + " " + w[4]);
    } else if (w[0] == "piece" && turn > 0) {
      const char* state = w[6] == "free" ? "0" : (w[6] == "chasing" ? "1" : "2");
      pieces[w[1] == "piramides" ? 0 : 1] +=
          " " + w[4] + "," + (w[5] == "alive" ? "1" : "0") + "," + state;
    } else if (w[0] == "go" && turn > 0) {
      ++turnsTold;
      ASSERT_TRUE(piecesAfter.count(turn - 1)) << turn;
      if (turn > 1) {
        EXPECT_EQ(pieces[0] + "\n" + pieces[1], piecesAfter[turn - 1]) << turn;
      }
      if (previous > 0) {
        EXPECT_EQ(outcomes, skips[previous]) << turn;
      }
      previous = turn;
    }
  }
  EXPECT_GT(turnsTold, 5);
}

// A match with a program on each side, traced and replayed: the same lines,
// and the same CSV row. A trace changed anywhere, cut short, or of another
// protocol is refused at its first line that differs, with status 1.
TEST_F(Armies, AReplayGivesTheSameTraceAndRefusesAnotherOne) {
  const std::string wanderer = "'python3 " + kArmies + "/wanderer.py'";
  const Run played = sim("--nodes 210 --seed 8 --matches 2 --trace --piramides " + wanderer +
                         " --esferas " + wanderer + " --max-turns 300");
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_NE(played.out.find("\nmoves "), std::string::npos);
  ASSERT_NE(played.out.find("\nskip "), std::string::npos);
  std::ofstream(dir_ + "/played.trace") << played.out;
  Run again = sim("--replay played.trace --trace");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, played.out);
  const Run rows = sim("--nodes 210 --seed 8 --matches 2 --csv --piramides " + wanderer +
                       " --esferas " + wanderer + " --max-turns 300");
  again = sim("--replay played.trace --csv");
  EXPECT_EQ(again.out, rows.out);

  // A piece's node changed, a program's move turned the other way, the
  // trace cut short after a turn, and the protocol's version: each refused
  // where it first differs from the match.
  const std::vector<std::string> lines = linesOf(played.out);
  std::size_t moves = 0;
  while (lines[moves].rfind("moves ", 0) != 0 || wordsOf(lines[moves]).size() < 5) ++moves;
  std::size_t piece = moves;
  while (lines[piece].rfind("P ", 0) != 0) ++piece;
  std::string turned = lines[moves];
  turned.back() = turned.back() == 'L' ? 'R' : 'L';
  std::string moved = lines[piece];
  moved.replace(2, moved.find(',') - 2, "0");
  std::string texts[4];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    texts[0] += (i == piece ? moved : lines[i]) + "\n";
    texts[1] += (i == moves ? turned : lines[i]) + "\n";
    if (i <= piece + 1) texts[2] += lines[i] + "\n";
    std::string line = lines[i];
    if (line.rfind("players ", 0) == 0) line.replace(line.find("protocol=1"), 10, "protocol=2");
    texts[3] += line + "\n";
  }
  const std::string said[4] = {
      "played.trace:" + std::to_string(piece + 1) + ": \"" + moved.substr(0, 20),
      "played.trace:",
      "played.trace:" + std::to_string(piece + 3) + ": the trace ends where the match goes on",
      "played.trace:2: protocol \"2\" is not the one this velmora-sim reads (1)",
  };
  for (int e = 0; e < 4; ++e) {
    std::ofstream(dir_ + "/played.trace") << texts[e];
    const Run refused = sim("--replay played.trace --trace");
    EXPECT_EQ(refused.status, 1) << said[e];
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("velmora-sim: " + said[e], 0), 0u) << said[e] << "\n"
                                                                   << refused.err;
    EXPECT_EQ(linesOf(refused.err).size(), 1u) << refused.err;
    if (e == 1) {
      // The turned move shows in a line after it: a skip, or the pieces.
      const int line =
          std::atoi(refused.err.c_str() + std::string("velmora-sim: played.trace:").size());
      EXPECT_GT(line, static_cast<int>(moves) + 1) << refused.err;
    }
  }
}

// Drawings are kept in the trace, each in a line of its own after its turn's
// moves line, in the program's order; they change nothing else: the same
// moves without them make the same trace but for those lines. A replay
// gives them back byte for byte, and refuses a trace whose drawing was
// changed, left out, or added past an answer's limits.
TEST_F(Armies, DrawingsAreKeptInTheTraceAndChangeNothingElse) {
  const std::string painter = "'python3 " + kArmies + "/painter.py";
  const std::string match = "--nodes 150 --seed 4 --trace --max-turns 200 --esferas ";
  const Run plain = sim(match + painter + " 0 0'");
  const Run drawn = sim(match + painter + " 40 2'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.err, "");
  std::string kept;
  const std::vector<std::string> lines = linesOf(drawn.out);
  int turns = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> w = wordsOf(lines[i]);
    if (w[0] == "mark" || w[0] == "arrow" || w[0] == "note") continue;
    kept += lines[i] + "\n";
    if (w[0] != "moves") continue;
    // 40 shapes (arrows and marks by turns) then 2 notes, of this turn and side.
    ++turns;
    ASSERT_LT(i + 42, lines.size());
    for (std::size_t k = 1; k <= 42; ++k) {
      const std::vector<std::string> d = wordsOf(lines[i + k]);
      const char* kind = k > 40 ? "note" : (k % 2 == 1 ? "arrow" : "mark");
      ASSERT_EQ(d[0], kind) << lines[i + k];
      EXPECT_EQ(d[1], w[1]);
      EXPECT_EQ(d[2], "ESFERAS");
    }
    EXPECT_EQ(lines[i + 41], "note " + w[1] + " ESFERAS turno " + w[1] + ", nota 0");
    EXPECT_NE(wordsOf(lines[i + 43])[0], "note");
  }
  EXPECT_GT(turns, 10);
  EXPECT_TRUE(kept == plain.out) << "the drawings changed the match";

  std::ofstream(dir_ + "/drawn.trace") << drawn.out;
  const Run again = sim("--replay drawn.trace --trace");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.out == drawn.out) << "the replay changed the drawings";

  // Any drawing a program could have made replays as made. The first
  // program turn's third drawing (a mark) in a colour of no palette, its
  // first note given another turn, and a 301st mark after its 40 shapes are
  // none: each is refused at its line.
  std::size_t moves = 0;
  while (lines[moves].rfind("moves ", 0) != 0) ++moves;
  std::string recoloured = lines[moves + 3];
  const std::string colour = wordsOf(recoloured)[4];
  recoloured.replace(recoloured.rfind(colour), colour.size(), "purple");
  std::string renumbered = lines[moves + 41];
  renumbered.replace(5, renumbered.find(' ', 5) - 5, "999");
  std::string texts[3];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    texts[0] += (i == moves + 3 ? recoloured : lines[i]) + "\n";
    texts[1] += (i == moves + 41 ? renumbered : lines[i]) + "\n";
    texts[2] += lines[i] + "\n";
    if (i == moves + 40) {
      for (int extra = 0; extra < 261; ++extra) texts[2] += lines[moves + 2] + "\n";
    }
  }
  const std::size_t wrong[3] = {moves + 4, moves + 42, moves + 302};
  for (int e = 0; e < 3; ++e) {
    SCOPED_TRACE(e);
    std::ofstream(dir_ + "/drawn.trace") << texts[e];
    const Run refused = sim("--replay drawn.trace --trace");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(refused.err.rfind("velmora-sim: drawn.trace:" + std::to_string(wrong[e]) + ": ", 0),
              0u)
        << refused.err;
  }
}

// Drawings past an answer's limits, or that cannot be drawn, are left out,
// never a forfeit, and said once a match on standard error: the trace holds
// the first 300 marks and arrows and 4 notes of each answer, a note cut at
// 80 characters with '?' for each byte that is not ASCII.
TEST_F(Armies, DrawingsPastTheLimitsAreLeftOutAndSaidOnce) {
  const std::string painter = "'python3 " + kArmies + "/painter.py";
  const std::string match = "--nodes 120 --match 7eddc1d1E --trace --max-turns 20 --esferas ";
  const Run many = sim(match + painter + " 350 6 bad'");
  ASSERT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(many.out.find("\nforfeit "), std::string::npos);
  // 50 shapes, 2 notes and 4 bad lines a turn; the Esferas open.
  EXPECT_EQ(many.err,
            "velmora-sim: match 7eddc1d1E, turn 1: the esferas program's drawing \"arrow 67 "
            "72 white\" is past the 300 marks and arrows of an answer; 56 of its drawings were "
            "left out (said once a match)\n");
  std::map<std::string, int> counts;
  for (const std::string& line : linesOf(many.out)) {
    const std::vector<std::string> w = wordsOf(line);
    if (w[0] == "mark" || w[0] == "arrow") ++counts[w[1] + " shapes"];
    if (w[0] == "note") ++counts[w[1] + " notes"];
  }
  for (const char* turn : {"1", "3", "19"}) {
    EXPECT_EQ(counts[std::string(turn) + " shapes"], 300) << turn;
    EXPECT_EQ(counts[std::string(turn) + " notes"], 4) << turn;
  }

  const Run bad = sim(match + painter + " 2 1 bad'");
  ASSERT_EQ(bad.status, 0) << bad.err;
  EXPECT_EQ(bad.err,
            "velmora-sim: match 7eddc1d1E, turn 1: the esferas program's drawing \"mark 3 "
            "purple\" names no colour of the palette; 3 of its drawings were left out (said "
            "once a match)\n");
  const std::string cut = "note 1 ESFERAS ";
  const std::size_t at = bad.out.find("\n" + cut + "?\?and?\?! ");
  ASSERT_NE(at, std::string::npos) << bad.out.substr(0, 2000);
  const std::string note = bad.out.substr(at + 1, bad.out.find('\n', at + 1) - at - 1);
  EXPECT_EQ(note.size(), cut.size() + 80) << note;
  std::ofstream(dir_ + "/bad.trace") << bad.out;
  const Run again = sim("--replay bad.trace --trace");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.out == bad.out) << "the replay changed the drawings";
}

// A trace from a stranger, read under a 160 MB limit of address space: a
// stream with no newline, a folder, a turn number of 2^31 in a program's
// line, escape bytes and a 3,000-digit number, a line cut short, and a
// million turn lines are each refused at once, on one short line that shows
// no raw control byte, and a good trace still replays from a pipe.
TEST_F(Armies, AStrangersTraceIsRefusedAtOnceInLittleMemory) {
  const std::string wanderer = "'python3 " + kArmies + "/wanderer.py'";
  const Run played =
      sim("--nodes 510 --seed 3 --matches 1 --trace --esferas " + wanderer + " --max-turns 60");
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> lines = linesOf(played.out);
  std::size_t moves = 0;
  while (lines[moves].rfind("moves ", 0) != 0) ++moves;
  std::string texts[5];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i == moves) line.replace(6, line.find(' ', 6) - 6, "2147483648");
    texts[0] += line + "\n";
  }
  texts[1] = "match 1 nodes=120 name=\x1b[31m" + std::string(3000, '7') + "\n";
  texts[2] = played.out.substr(0, played.out.size() / 2);
  texts[3] = lines[0] + "\n";
  for (int i = 0; i < 1000000; ++i) texts[3] += "turn\n";
  texts[4] = std::string(30 << 20, '\n');
  const std::string said[] = {
      "t:" + std::to_string(moves + 1) + ": \"moves 2147483648 ",
      "t:1: \"match 1 nodes=120 name=\\x1b[31m7777",
      "the trace ends in the middle of",
      "t:2: \"turn\" stops at character 5, where the match's line goes on",
      "t:1: \"\" is not a match's first line",
  };
  const std::string limit = "ulimit -v 160000 &&";
  for (int e = 0; e < 5; ++e) {
    std::ofstream(dir_ + "/t") << texts[e];
    const Run refused = sim("--replay t", limit);
    EXPECT_EQ(refused.status, 1) << said[e] << "\n" << refused.err.substr(0, 300);
    EXPECT_NE(refused.err.find(said[e]), std::string::npos) << refused.err.substr(0, 300);
    EXPECT_EQ(linesOf(refused.err).size(), 1u);
    EXPECT_LT(refused.err.size(), 300u);
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos);
  }
  const Run zero = sim("--replay /dev/zero", limit);
  EXPECT_EQ(zero.err,
            "velmora-sim: /dev/zero:1: a line longer than any trace's (4096 bytes at most)\n");
  const Run folder = sim("--replay /tmp", limit);
  EXPECT_EQ(folder.err, "velmora-sim: /tmp is a folder, not a trace\n");
  std::ofstream(dir_ + "/played.trace") << played.out;
  // From a pipe, as from `--replay <(zcat t.gz)`: nothing to seek or size.
  const Run piped = sim("--replay /dev/stdin --trace", limit + " cat played.trace |");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, played.out);
}

// A tournament's rows are the same played in one process or shared among
// two; the forfeits have their columns. A hundred matches in a process
// allowed 24 descriptors: none is left open by a match.
TEST_F(Armies, ATournamentIsTheSameWhateverTheJobsAndLeaksNothing) {
  const std::string args =
      "--nodes 120 --matches 12 --max-turns 150 --seed 5 --csv "
      "--esferas 'python3 " +
      kArmies + "/wanderer.py' --piramides 'python3 " + kArmies + "/wanderer.py'";
  const Run one = sim(args + " --jobs 1");
  const Run two = sim(args + " --jobs 2");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, two.out);
  const std::vector<std::string> rows = linesOf(one.out);
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0].substr(rows[0].size() - 15), ",forfeit,reason");
  EXPECT_EQ(rows[1].substr(rows[1].size() - 2), ",,");

  const Run many =
      sim("--nodes 120 --matches 100 --seed 9 --jobs 1 --esferas '" + kArmies + "/faulty.sh wrong'",
          "ulimit -n 24 &&");
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_NE(many.out.find("summary matches=100 piramides=100 esferas=0 undecided=0"),
            std::string::npos)
      << many.out;
  EXPECT_NE(many.out.find("side esferas program wins=0 losses=100 undecided=0 forfeits=100"),
            std::string::npos)
      << many.out;
}

}  // namespace
