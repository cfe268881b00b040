// velmora-league as its users run it, on leagues of the hunter, copies of
// it, a Python army and the game's own army: play gives the very database
// that pending, GNU parallel and import give; show rebuilds each match's
// trace byte for byte; the table is the same whatever the order results
// came in; kill -9 at any moment, a second play at once and a full disk
// lose no finished match and corrupt nothing (PRAGMA integrity_check after
// each); results that do not replay, and databases that are not a league's
// or are a newer one's, are refused with one line; a changed army file is a
// new version, its old results kept apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/processes.h"

namespace {

namespace fs = std::filesystem;

const std::string kLeague = VELMORA_LEAGUE_PATH;
const std::string kHunter = VELMORA_HUNTER_PATH;
const std::string kArmies = VELMORA_ARMIES_DIR;

// The folder of the test running.
std::string& testFolder() {
  static std::string folder;
  return folder;
}

// Runs SQL on a database and gives its rows, a line each, columns split
// by |; "error: ..." when it fails.
std::string query(const std::string& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  // A relative name is the test folder's: the working folder of the league's runs.
  const std::string path = db[0] == '/' ? db : testFolder() + "/" + db;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out = std::string("error: ") + sqlite3_errmsg(handle);
  } else {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      out = std::string("error: ") + sqlite3_errmsg(handle);
    }
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        out +=
            (c > 0 ? "|" : "") + std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
      }
      out += "\n";
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(handle);
  return out;
}

std::string integrity(const std::string& db) { return query(db, "PRAGMA integrity_check"); }

// Every match kept, its players by name and version, without the times it
// took (which no two runs share), in one order.
std::string matchRows(const std::string& db) {
  return query(db,
               "SELECT p.name, p.version, e.name, e.version, m.nodes, m.number, m.winner, "
               "m.turns, m.forfeit, m.reason, hex(m.moves) FROM matches m "
               "JOIN armies p ON p.id = m.piramides JOIN armies e ON e.id = m.esferas "
               "ORDER BY 1, 2, 3, 4, 5, 6");
}

long long count(const std::string& db, const std::string& table) {
  return std::atoll(query(db, "SELECT COUNT(*) FROM " + table).c_str());
}

class League : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-league-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    testFolder() = dir_;
    // Armies in folders of their own: two copies of the hunter, and the
    // greedy Python army beside its library.
    for (const char* copy : {"hunter-a", "hunter-b"}) {
      fs::create_directories(dir_ + "/" + copy);
      fs::copy_file(kHunter, dir_ + "/" + copy + "/hunter");
    }
    fs::create_directories(dir_ + "/greedy");
    for (const char* file : {"greedy.py", "velmora_army.py"}) {
      fs::copy_file(kArmies + "/" + file, dir_ + "/greedy/" + file);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };

  // A shell command in the test's folder.
  Run shell(const std::string& command) {
    const std::string line =
        "cd " + dir_ + " && ( " + command + " ) >" + dir_ + "/out 2>" + dir_ + "/err";
    Run run;
    const int raw = std::system(line.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = xtest::readFile(dir_ + "/out");
    run.err = xtest::readFile(dir_ + "/err");
    return run;
  }

  Run league(const std::string& db, const std::string& args) {
    return shell(kLeague + " --db " + db + " " + args);
  }

  // A league of the game's army, the two hunters and greedy, in the order
  // given, with seed 11.
  void makeLeague(const std::string& db, bool greedyFirst = false) {
    ASSERT_EQ(league(db, "new --seed 11").status, 0);
    const std::string greedy = "add greedy 'python3 greedy.py' --folder greedy";
    if (greedyFirst) {
      ASSERT_EQ(league(db, greedy).status, 0);
    }
    ASSERT_EQ(league(db, "add hunter-b ./hunter --folder hunter-b").status, 0);
    ASSERT_EQ(league(db, "add hunter-a ./hunter --folder hunter-a").status, 0);
    if (!greedyFirst) {
      ASSERT_EQ(league(db, greedy).status, 0);
    }
  }

  // The results of a file, by their ids: the trace of each, without the
  // times that follow it.
  std::map<std::string, std::string> resultsOf(const std::string& text) {
    std::map<std::string, std::string> results;
    std::istringstream in(text);
    std::string id;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("velmora-league match ", 0) == 0) {
        id = line.substr(21);
      } else if (line.rfind("times ", 0) != 0) {
        results[id] += line + "\n";
      }
    }
    return results;
  }

  // Whether any process still has the test's folder in its command line.
  bool processesLeft() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string pid = entry.path().filename();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      if (std::stoll(pid) == getpid()) continue;
      std::string line = xtest::readFile(entry.path().string() + "/cmdline");
      std::replace(line.begin(), line.end(), '\0', ' ');
      std::error_code error;
      const std::string cwd = fs::read_symlink(entry.path() / "cwd", error).string();
      if (line.find(dir_) != std::string::npos || cwd.rfind(dir_, 0) == 0) return true;
    }
    return false;
  }

  bool noProcessLeftWithin(int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (!processesLeft()) return true;
      xtest::pauseMs(50);
    }
    return false;
  }

  std::string dir_;
};

constexpr const char* kPlan = "--pairs 3 --nodes 120,135";

// The league played by play, and by pending, GNU parallel and import: the
// same matches, each with the same outcome and moves. Each match's trace,
// rebuilt by show, is the one its command wrote, and velmora-sim replays
// it; a result taken twice counts once.
TEST_F(League, PlayIsPendingParallelAndImportAndShowGivesEachTraceBack) {
  if (!xtest::haveProgram("parallel")) GTEST_SKIP() << "GNU parallel is not installed";
  makeLeague("played.db");
  makeLeague("imported.db");
  const Run played = league("played.db", std::string("play --jobs 2 --no-box ") + kPlan);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out, "played 36 matches in " +
                            played.out.substr(21, played.out.find(" s ") - 21) +
                            " s (36 kept, 0 kept already, 0 not kept); 0 still to play\n");
  const Run pending = league("imported.db", std::string("pending --no-box ") + kPlan);
  ASSERT_EQ(pending.status, 0) << pending.err;
  EXPECT_EQ(xtest::linesOf(pending.out).size(), 36u);
  const Run ran =
      shell(kLeague + " --db imported.db pending --no-box " + kPlan + " | parallel -j2 > results");
  ASSERT_EQ(ran.status, 0) << ran.err;
  const Run imported = league("imported.db", "import results");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "36 results kept, 0 kept already, 0 refused\n");
  EXPECT_EQ(matchRows("played.db"), matchRows("imported.db"));
  EXPECT_EQ(count("played.db", "matches"), 36);
  EXPECT_EQ(count("played.db", "claims"), 0);
  EXPECT_EQ(integrity("played.db"), "ok\n");
  EXPECT_EQ(integrity("imported.db"), "ok\n");
  EXPECT_EQ(league("imported.db", "pending --no-box " + std::string(kPlan)).out, "");

  const std::map<std::string, std::string> results = resultsOf(xtest::readFile(dir_ + "/results"));
  ASSERT_EQ(results.size(), 36u);
  int replayed = 0;
  for (const auto& [id, trace] : results) {
    const Run shown = league("played.db", "show " + id);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, trace) << id;
    // Two of them played again by velmora-sim, as a user would watch them.
    if (replayed++ < 2) {
      std::ofstream(dir_ + "/shown.trace") << shown.out;
      const Run again = shell(VELMORA_SIM_PATH " --replay shown.trace --trace");
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(again.out, trace);
    }
  }
  const Run twice = league("imported.db", "import results - < results");
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_EQ(twice.out, "0 results kept, 72 kept already, 0 refused\n");
}

// Results that do not replay are refused, one line each, and nothing of
// them is kept; the others in the same file are.
TEST_F(League, AResultThatDoesNotReplayIsRefusedWithOneLine) {
  makeLeague("league.db");
  ASSERT_EQ(shell(kLeague + " pending --no-box --pairs 1 --nodes 120 | sh > results").status, 0);
  std::vector<std::string> lines = xtest::linesOf(xtest::readFile(dir_ + "/results"));
  // A piece moved in the first result, a move turned in the second, the
  // third given the id of another pairing, the fourth cut short.
  std::vector<std::size_t> heads;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("velmora-league match ", 0) == 0) heads.push_back(i);
  }
  ASSERT_EQ(heads.size(), 12u);
  const auto firstFrom = [&lines](std::size_t from, const char* prefix) {
    while (lines[from].rfind(prefix, 0) != 0) ++from;
    return from;
  };
  std::string& piece = lines[firstFrom(heads[0], "P ")];
  piece.replace(2, piece.find(',') - 2, "0");
  std::string& move = lines[firstFrom(heads[1], "moves ")];
  move.back() = move.back() == 'L' ? 'R' : 'L';
  std::string& head = lines[heads[2]];
  const std::size_t colon = head.find(':');
  const std::size_t second = head.find(':', colon + 1);
  head = "velmora-league match " + head.substr(colon + 1, second - colon - 1) + ":" +
         head.substr(21, colon - 21) + head.substr(second);
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > heads[3] + 5 && i < heads[4]) continue;
    text += lines[i] + "\n";
  }
  std::ofstream(dir_ + "/altered") << "a line that is no result's\n" << text;
  const Run run = league("league.db", "import altered");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "8 results kept, 0 kept already, 5 refused\n");
  const std::vector<std::string> said = xtest::linesOf(run.err);
  ASSERT_EQ(said.size(), 5u) << run.err;
  EXPECT_EQ(said[0], "velmora-league: altered:1: not a match's result (velmora-league match ...)");
  for (std::size_t i = 1; i < said.size(); ++i) {
    EXPECT_NE(said[i].find(" refused: "), std::string::npos) << said[i];
  }
  EXPECT_NE(said[3].find("the trace is of another match than its id names"), std::string::npos)
      << said[3];
  EXPECT_NE(said[4].find("the trace ends where"), std::string::npos) << said[4];
  EXPECT_EQ(count("league.db", "matches"), 8);
  EXPECT_EQ(integrity("league.db"), "ok\n");

  // A match played to another turn limit than the league's, undecided at
  // it: a good trace, but not this league's match.
  const Run short5 = shell(kLeague +
                           " pending --no-box --pairs 2 --nodes 120 | tail -n 1 | "
                           "sed 's/--max-turns 2000/--max-turns 5/' | sh > short");
  ASSERT_EQ(short5.status, 0) << short5.err;
  const Run refused = league("league.db", "import short");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(" refused: the match was played to another turn limit than this "
                             "league's (2000)"),
            std::string::npos)
      << refused.err;
}

// The same results, taken in another order into a league whose armies were
// entered in another order, give the same table byte for byte.
TEST_F(League, TheSameResultsGiveTheSameTableWhateverTheirOrder) {
  makeLeague("first.db");
  makeLeague("second.db", true);
  ASSERT_EQ(
      shell(kLeague + " --db first.db pending --no-box --pairs 2 --nodes 120,150 | sh > r").status,
      0);
  ASSERT_EQ(league("first.db", "import r").status, 0);
  // The results, last first.
  const std::string text = xtest::readFile(dir_ + "/r");
  std::vector<std::string> results;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find("\nvelmora-league match ", at);
    next = next == std::string::npos ? text.size() : next + 1;
    results.push_back(text.substr(at, next - at));
    at = next;
  }
  ASSERT_EQ(results.size(), 24u);
  std::ofstream reversed(dir_ + "/reversed");
  for (auto r = results.rbegin(); r != results.rend(); ++r) reversed << *r;
  reversed.close();
  ASSERT_EQ(league("second.db", "import reversed").status, 0);
  const Run first = league("first.db", "table");
  const Run second = league("second.db", "table");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  const std::vector<std::string> lines = xtest::linesOf(first.out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 12), "rank  army  ");
  EXPECT_NE(first.out.find("builtin v1"), std::string::npos);
  EXPECT_NE(first.out.find("anchor"), std::string::npos);
  EXPECT_NE(first.out.find("24 matches."), std::string::npos);
}

// kill -9 of play at random moments: the database passes its integrity
// check after each, nothing of the matches it ran is left running, and the
// next play ends with the very matches an unbroken play gives.
TEST_F(League, KillNineAtAnyMomentLosesNothing) {
  makeLeague("whole.db");
  makeLeague("killed.db");
  const std::string plan = "play --jobs 2 --no-box --pairs 4 --nodes 120";
  ASSERT_EQ(league("whole.db", plan).status, 0);
  std::mt19937 random(99);
  long long before = 0;
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(trial);
    const pid_t play = xtest::spawnProgram({kLeague, "--db", "killed.db", "play", "--jobs", "2",
                                            "--no-box", "--pairs", "4", "--nodes", "120"},
                                           "", dir_ + "/play.out", dir_ + "/play.err", dir_);
    xtest::pauseMs(200 + static_cast<int>(random() % 1300));
    kill(play, SIGKILL);
    int status = 0;
    ASSERT_TRUE(xtest::waitWithin(play, 5000, &status));
    EXPECT_EQ(integrity("killed.db"), "ok\n");
    EXPECT_TRUE(noProcessLeftWithin(5000));
    const long long kept = count("killed.db", "matches");
    EXPECT_GE(kept, before);
    before = kept;
  }
  const Run rest = league("killed.db", plan);
  EXPECT_EQ(rest.status, 0) << rest.err;
  EXPECT_EQ(integrity("killed.db"), "ok\n");
  EXPECT_EQ(count("killed.db", "claims"), 0);
  EXPECT_EQ(matchRows("killed.db"), matchRows("whole.db"));
}

// Two plays at once on one database share its matches: each match is
// played once, by one of them, and the database is whole.
TEST_F(League, TwoPlaysAtOnceShareTheWork) {
  makeLeague("league.db");
  const std::vector<std::string> play = {kLeague,  "--db",    "league.db", "play",
                                         "--jobs", "1",       "--no-box",  "--pairs",
                                         "3",      "--nodes", "120"};
  const pid_t first = xtest::spawnProgram(play, "", dir_ + "/1.out", dir_ + "/1.err", dir_);
  const pid_t second = xtest::spawnProgram(play, "", dir_ + "/2.out", dir_ + "/2.err", dir_);
  int status[2] = {0, 0};
  ASSERT_TRUE(xtest::waitWithin(first, 120000, &status[0]));
  ASSERT_TRUE(xtest::waitWithin(second, 120000, &status[1]));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0)
        << xtest::readFile(dir_ + "/" + std::to_string(i + 1) + ".err");
  }
  long long kept[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::string said = xtest::readFile(dir_ + "/" + std::to_string(i + 1) + ".out");
    const std::size_t at = said.find(" s (");
    ASSERT_NE(at, std::string::npos) << said;
    kept[i] = std::atoll(said.c_str() + at + 4);
    // The other play may have held the last match when this one ended.
    EXPECT_NE(said.find(" kept, 0 kept already, 0 not kept); "), std::string::npos) << said;
  }
  // Both played their share.
  EXPECT_EQ(kept[0] + kept[1], 36);
  EXPECT_GT(kept[0], 3);
  EXPECT_GT(kept[1], 3);
  EXPECT_EQ(count("league.db", "matches"), 36);
  EXPECT_EQ(integrity("league.db"), "ok\n");
}

// --until stops play from starting matches after that long: the ones it
// started are kept, whole, and it says how many are left.
TEST_F(League, UntilStopsStartingMatchesAndKeepsThoseItStarted) {
  makeLeague("league.db");
  const Run run = league("league.db", "play --until 1 --jobs 2 --no-box --pairs 50 --nodes 120");
  EXPECT_EQ(run.status, 0) << run.err;
  const long long kept = count("league.db", "matches");
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 600);
  EXPECT_NE(run.out.find("; " + std::to_string(600 - kept) + " still to play\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(count("league.db", "claims"), 0);
  EXPECT_EQ(integrity("league.db"), "ok\n");
}

// A disk that fills stops play with one line; what it kept stands, whole,
// and once there is room the next play plays the rest. The disk is a
// small tmpfs, mounted in a mount namespace of the test's own.
TEST_F(League, AFullDiskStopsPlayAndLosesNothing) {
  if (shell("unshare -rm true").status != 0) GTEST_SKIP() << "unshare cannot make a namespace";
  const std::string script =
      "mkdir small && unshare -rm sh -c '"
      "mount -t tmpfs -o size=256k none small && cd small && " +
      kLeague + " new --seed 11 > /dev/null && " + kLeague +
      " add hunter-a ./hunter --folder ../hunter-a > /dev/null && " + kLeague +
      " add greedy \"python3 greedy.py\" --folder ../greedy > /dev/null && "
      // Room for some 9 of the 36 matches: the database and its log of
      // claims and results grow to some 740 KB in a whole play. (With 60
      // KB, a play on a quiet machine filled it before it kept a match in
      // six runs of eight.)
      "avail=$(df -k . | awk \"NR == 2 {print \\$4}\"); "
      "dd if=/dev/zero of=filler bs=1k count=$((avail - 200)) 2>/dev/null; " +
      kLeague +
      " play --jobs 2 --no-box --pairs 6 --nodes 165 > ../first.out 2> ../first.err;"
      " echo $? > ../first.status; cp league.db league.db-wal ../full/ 2>/dev/null;"
      " rm filler; cd .. && mount -o remount,size=8m small && cd small && " +
      kLeague +
      " play --jobs 2 --no-box --pairs 6 --nodes 165 > ../second.out 2> ../second.err;"
      " echo $? > ../second.status; cp league.db* ../done/'";
  fs::create_directories(dir_ + "/full");
  fs::create_directories(dir_ + "/done");
  const Run run = shell(script);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(xtest::readFile(dir_ + "/first.status"), "1\n") << xtest::readFile(dir_ + "/first.err");
  const std::string said = xtest::readFile(dir_ + "/first.err");
  EXPECT_NE(said.find("database or disk is full"), std::string::npos) << said;
  EXPECT_EQ(integrity(dir_ + "/full/league.db"), "ok\n");
  const long long kept = count(dir_ + "/full/league.db", "matches");
  EXPECT_GT(kept, 0) << xtest::readFile(dir_ + "/first.err");
  EXPECT_LT(kept, 36);
  EXPECT_EQ(xtest::readFile(dir_ + "/second.status"), "0\n")
      << xtest::readFile(dir_ + "/second.err");
  EXPECT_EQ(integrity(dir_ + "/done/league.db"), "ok\n");
  EXPECT_EQ(count(dir_ + "/done/league.db", "matches"), 36);
}

// What is not a league's database, or is a newer velmora-league's, is
// refused with one line, and left as it was.
TEST_F(League, ADatabaseNotALeaguesOrANewerOneIsRefused) {
  std::ofstream(dir_ + "/text.db") << "not a database at all, only some text of more than a "
                                      "hundred bytes so that SQLite reads a header from it......"
                                      "...........................................\n";
  ASSERT_EQ(shell("python3 -c \"import sqlite3; c = sqlite3.connect('other.db'); "
                  "c.execute('create table t(x)'); c.commit()\"")
                .status,
            0);
  makeLeague("newer.db");
  ASSERT_EQ(shell("python3 -c \"import sqlite3; c = sqlite3.connect('newer.db'); "
                  "c.execute('pragma user_version = 2'); c.commit()\"")
                .status,
            0);
  const std::map<std::string, std::string> said = {
      {"text.db", "velmora-league: text.db is not a league's database (file is not a database)"},
      {"other.db",
       "velmora-league: other.db is not a league's database (an SQLite database of something "
       "else)"},
      {"newer.db",
       "velmora-league: newer.db was made by a newer velmora-league (format 2; this one reads "
       "format 1)"},
      {"missing.db", "velmora-league: no league at missing.db (velmora-league new makes one)"},
  };
  for (const auto& [db, line] : said) {
    const std::string before = xtest::readFile(dir_ + "/" + db);
    for (const char* command : {"table", "play --no-box --pairs 1", "import results"}) {
      const Run run = league(db, command);
      EXPECT_EQ(run.status, 1) << db << " " << command;
      EXPECT_EQ(run.err, line + "\n") << command;
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(xtest::readFile(dir_ + "/" + db), before) << db;
  }
  const Run again = league("newer.db", "new");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err,
            "velmora-league: newer.db exists already: a new league needs a new file (--db FILE)\n");
}

// An army whose file changes is a new version: it plays its pairings anew,
// and the old version's results stay, shown apart in the table; a version
// given as text changes only when the text does.
TEST_F(League, AChangedArmyFileIsANewVersionAndTheOldResultsStay) {
  ASSERT_EQ(league("league.db", "new --seed 3").status, 0);
  ASSERT_EQ(league("league.db", "add hunter ./hunter --folder hunter-a").status, 0);
  Run run = league("league.db", "add greedy 'python3 greedy.py' --folder greedy --version 1.0");
  EXPECT_EQ(run.out, "entered greedy v1, running " + dir_ + "/greedy/greedy.py, version 1.0\n");
  run = league("league.db", "add hunter ./hunter --folder hunter-a");
  EXPECT_EQ(run.out, "hunter v1 is in the league already, unchanged\n");
  const std::string plan = " --no-box --pairs 1 --nodes 120";
  ASSERT_EQ(league("league.db", "play" + plan).status, 0);
  EXPECT_EQ(count("league.db", "matches"), 6);

  // The hunter's file changes: the next play says so, and plays hunter v2
  // against the two others, both ways.
  std::ofstream(dir_ + "/hunter-a/hunter", std::ios::app) << "a byte more";
  std::ofstream(dir_ + "/greedy/greedy.py", std::ios::app) << "\n# changed\n";
  run = league("league.db", "play" + plan);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "velmora-league: " + dir_ +
                         "/hunter-a/hunter has changed since hunter v1: it plays as hunter v2\n");
  EXPECT_EQ(count("league.db", "matches"), 10);
  const std::string table = league("league.db", "table").out;
  EXPECT_NE(table.find("hunter v1"), std::string::npos) << table;
  EXPECT_NE(table.find("hunter v2"), std::string::npos) << table;
  EXPECT_EQ(table.find("greedy v2"), std::string::npos) << table;
  EXPECT_NE(table.find("10 matches."), std::string::npos) << table;
  run = league("league.db", "add greedy 'python3 greedy.py' --folder greedy --version 1.1");
  EXPECT_EQ(run.out, "entered greedy v2, running " + dir_ + "/greedy/greedy.py, version 1.1\n");
}

// What the command line will not do is said in one line, with status 2.
TEST_F(League, ABadCommandLineIsOneLine) {
  const std::map<std::string, std::string> said = {
      {"",
       "velmora-league: no command (new, add, play, pending, import, table, report, show or "
       "matches); see --help"},
      {"dance", "velmora-league: unknown command \"dance\"; see --help"},
      {"table --jobs 2", "velmora-league: --jobs is not an option of table; see --help"},
      {"add 'my army' ./a",
       "velmora-league: bad army name \"my army\": allowed are 1 to 40 "
       "letters, digits, _ and -"},
      {"add builtin ./a",
       "velmora-league: builtin is the game's own army, a member of every league already"},
      {"play --nodes 120,121",
       "velmora-league: bad value \"120,121\" for --nodes: allowed is "
       "node counts separated by commas, each 120..510 in steps of 15"},
      {"report", "velmora-league: report needs -o DIR, the folder to write it in"},
      {"show", "velmora-league: show takes one MATCH; see --help"},
  };
  for (const auto& [args, line] : said) {
    const Run run = shell(kLeague + " " + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.err, line + "\n") << args;
  }
  const Run help = shell(kLeague + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: velmora-league [--db FILE] COMMAND ...\n", 0), 0u);
}

}  // namespace
