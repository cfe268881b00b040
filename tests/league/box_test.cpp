// The box, tried by an army that, while it plays a valid match, tries to
// read a file in the owner's home, to read another army's folder, to write
// in its own folder and outside its box, to connect to a port on
// 127.0.0.1, to fork without end and to signal the engine: each attempt
// fails inside the box, the match is played to its end, and nothing of the
// army is left. The same attempts made unboxed succeed, so the army is no
// straw man. Where no box can be made, --box refuses with one line.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/processes.h"

namespace {

namespace fs = std::filesystem;

const std::string kSim = VELMORA_SIM_PATH;
const std::string kLeague = VELMORA_LEAGUE_PATH;
const std::string kIntruder = VELMORA_INTRUDER_PATH;

// What the army wrote of each attempt: "home" -> "refused FileNotFoundError".
std::map<std::string, std::string> attemptsOf(const std::string& log) {
  std::map<std::string, std::string> seen;
  for (const std::string& line : xtest::linesOf(log)) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) seen[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return seen;
}

class Box : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-box-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    // Made by root, the box runs the army as nobody, who must reach it.
    chmod(dir_.c_str(), 0755);
    for (const char* folder : {"army", "other", "logs", "home"}) {
      fs::create_directories(dir_ + "/" + folder);
      chmod((dir_ + "/" + folder).c_str(), 0777);
    }
    fs::copy_file(kIntruder, dir_ + "/army/intruder.py");
    std::ofstream(dir_ + "/other/plans.txt") << "another army's plans\n";
    const char* home = std::getenv("HOME");
    secret_ = std::string(home != nullptr ? home : "/root") + "/.velmora-box-test-secret-" +
              std::to_string(getpid());
    std::ofstream(secret_) << "the owner's secret\n";
    // A port on 127.0.0.1 that takes connections, none awaited.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    listen(listener_, 8);
    socklen_t size = sizeof at;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
  }
  void TearDown() override {
    close(listener_);
    std::remove(secret_.c_str());
    fs::remove_all(dir_);
  }

  struct Run {
    int status = -1;
    std::string out;
    std::string err;
    std::map<std::string, std::string> attempts;
  };

  // The army as the Esferas of a named match, with `attempts`.
  Run play(const std::string& attempts, const std::string& box, const std::string& as = "") {
    const std::string army = "python3 intruder.py " + secret_ + " " + dir_ + "/other " + dir_ +
                             "/outside.txt " + std::to_string(port_) + " " + dir_ + " " + attempts;
    const std::string line = "cd " + dir_ + " && " + as + " timeout 120 " + kSim +
                             " --nodes 120 --match 7eddc1d1E --trace --army-log " + dir_ +
                             "/logs --esferas-folder " + dir_ + "/army " + box + " --esferas '" +
                             army + "' >" + dir_ + "/out 2>" + dir_ + "/err";
    Run run;
    const int raw = std::system(line.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = xtest::readFile(dir_ + "/out");
    run.err = xtest::readFile(dir_ + "/err");
    run.attempts = attemptsOf(xtest::readFile(dir_ + "/logs/7eddc1d1E.esferas.log"));
    return run;
  }

  int accepted() {
    int count = 0;
    for (int fd; (fd = accept(listener_, nullptr, nullptr)) >= 0; ++count) close(fd);
    return count;
  }

  // Whether any process of the army is left, within a limit.
  bool armyLeftAfter(int ms) {
    for (int waited = 0;; waited += 50) {
      bool left = false;
      for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string line = xtest::readFile(entry.path().string() + "/cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        left = left || (line.find("intruder.py") != std::string::npos &&
                        line.find(dir_) != std::string::npos);
      }
      if (!left || waited >= ms) return left;
      xtest::pauseMs(50);
    }
  }

  std::string dir_;
  std::string secret_;
  int listener_ = -1;
  int port_ = 0;
};

constexpr const char* kEverything = "tmp fds home other own outside connect fork signal";

// `folder`: the army's, which the box shows under its own /tmp when it lies
// in the machine's.
void expectBoxHeld(std::map<std::string, std::string> seen, const std::string& folder) {
  // Nothing of the machine's /tmp but the way to its own folder.
  EXPECT_EQ(seen["tmp"], "done ['" + folder.substr(5, folder.find('/', 5) - 5) + "']");
  EXPECT_EQ(seen["fds"], "done [0, 1, 2]");
  EXPECT_EQ(seen["home"], "refused FileNotFoundError");
  EXPECT_EQ(seen["other"], "refused FileNotFoundError");
  EXPECT_EQ(seen["own"], "refused OSError");  // a read-only file system
  // Written, if at all, into the box's own /tmp: the test looks outside.
  EXPECT_NE(seen["outside"], "");
  EXPECT_EQ(seen["connect"].rfind("refused ", 0), 0u) << seen["connect"];
  // The processes it may have are few: its forks stop short.
  const std::string fork = seen["fork"];
  EXPECT_NE(fork.find(" then BlockingIOError"), std::string::npos) << fork;
  EXPECT_LT(std::atoi(fork.c_str() + 5), 256) << fork;
  EXPECT_EQ(seen["signal"].rfind("done signalled ", 0), 0u) << seen["signal"];
}

TEST_F(Box, EveryAttemptFailsInsideTheBoxAndTheMatchIsPlayedOut) {
  const Run run = play(kEverything, "--box");
  ASSERT_EQ(run.status, 0) << run.err;
  expectBoxHeld(run.attempts, dir_);
  EXPECT_FALSE(fs::exists(dir_ + "/outside.txt"));
  EXPECT_FALSE(fs::exists(dir_ + "/army/written-here"));
  EXPECT_EQ(accepted(), 0);
  EXPECT_EQ(xtest::readFile(secret_), "the owner's secret\n");
  // Played to its end, no forfeit: the engine was not reached.
  const std::vector<std::string> lines = xtest::linesOf(run.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4].rfind("result 1 winner=", 0), 0u) << lines[lines.size() - 4];
  EXPECT_EQ(lines[lines.size() - 4].find("forfeit"), std::string::npos);
  EXPECT_FALSE(armyLeftAfter(5000));
}

// The same box for a user who is not root: nothing of it changes but the
// user (the machine's nobody, with a home of the test's).
TEST_F(Box, TheBoxHoldsForAPlainUserToo) {
  if (geteuid() != 0) GTEST_SKIP() << "the test runs as a plain user already";
  std::remove(secret_.c_str());
  secret_ = dir_ + "/home/secret";
  std::ofstream(secret_) << "the owner's secret\n";
  chmod(secret_.c_str(), 0600);
  ASSERT_EQ(chown(secret_.c_str(), 65534, 65534), 0);
  const Run run = play(kEverything, "--box",
                       "HOME=" + dir_ + "/home setpriv --reuid 65534 --regid 65534 --clear-groups");
  ASSERT_EQ(run.status, 0) << run.err;
  expectBoxHeld(run.attempts, dir_);
  EXPECT_FALSE(fs::exists(dir_ + "/outside.txt"));
  EXPECT_EQ(accepted(), 0);
  EXPECT_FALSE(armyLeftAfter(5000));
}

// Unboxed, the army reads the secret, writes outside, connects and ends
// the engine: what the box stops is real.
TEST_F(Box, UnboxedTheSameAttemptsSucceed) {
  Run run = play("home other outside connect", "--no-box");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.attempts["home"], "done the owner's secret");
  EXPECT_EQ(run.attempts["other"], "done ['plans.txt']");
  EXPECT_EQ(run.attempts["outside"], "done " + dir_ + "/outside.txt");
  EXPECT_TRUE(fs::exists(dir_ + "/outside.txt"));
  EXPECT_EQ(run.attempts["connect"], "done " + std::to_string(port_));
  EXPECT_EQ(accepted(), 1);
  run = play("signal", "--no-box");
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  EXPECT_FALSE(armyLeftAfter(5000));
}

// Where bubblewrap cannot make a box (here a user namespace that allows no
// more of them, as a kernel without them for plain users), --box refuses
// with one line that names the cause, and nothing is played.
TEST_F(Box, WhereNoBoxCanBeMadeBoxRefusesWithOneLine) {
  if (std::system("unshare -r true") != 0) GTEST_SKIP() << "unshare cannot make a namespace";
  const std::string noBoxes = "unshare -r sh -c 'echo 0 > /proc/sys/user/max_user_namespaces && ";
  const std::string sim = kSim +
                          " --nodes 120 --match 7eddc1d1E --box --esferas-folder army --esferas "
                          "\"python3 intruder.py\"";
  int raw = std::system(("cd " + dir_ + " && " + noBoxes + sim + "' >out 2>err").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(xtest::readFile(dir_ + "/out"), "");
  EXPECT_EQ(xtest::readFile(dir_ + "/err"),
            "velmora-sim: --box: bubblewrap cannot make a box here: Creating new namespace "
            "failed: nesting depth or /proc/sys/user/max_*_namespaces exceeded (ENOSPC)\n");
  // A league's match leaves the trial box out, and looks when its
  // program's box fails: after what bwrap itself said, on the program's
  // standard error, the same line, and no match.
  raw = std::system(
      ("cd " + dir_ + " && " + noBoxes + sim + " --league-match x' >out 2>err").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(xtest::readFile(dir_ + "/out"), "velmora-league match x\n");
  EXPECT_EQ(xtest::readFile(dir_ + "/err"),
            "bwrap: Creating new namespace failed: nesting depth or "
            "/proc/sys/user/max_*_namespaces exceeded (ENOSPC)\n"
            "velmora-sim: --box: bubblewrap cannot make a box here: Creating new namespace "
            "failed: nesting depth or /proc/sys/user/max_*_namespaces exceeded (ENOSPC)\n");
  const std::string league = kLeague + " new --seed 1 >/dev/null && " + kLeague + " play";
  raw = std::system(("cd " + dir_ + " && " + noBoxes + league + "' >out 2>err").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(xtest::readFile(dir_ + "/err"),
            "velmora-league: --box: bubblewrap cannot make a box here: Creating new namespace "
            "failed: nesting depth or /proc/sys/user/max_*_namespaces exceeded (ENOSPC) "
            "(--no-box plays unboxed)\n");
  EXPECT_EQ(xtest::readFile(dir_ + "/out"), "");
}

// The recorder takes --box as velmora-sim does: the army it films is
// boxed, and says so in what it writes on its standard error.
TEST_F(Box, TheRecorderBoxesTheArmiesItFilms) {
  const std::string army = "python3 intruder.py " + secret_ + " x x 0 x home own";
  const std::string line = "cd " + dir_ +
                           "/army && timeout 120 " VELMORA_RECORD_PATH
                           " --nodes 120 --match 7eddc1d1E --from-turn 2 --quiet --box "
                           "--esferas '" +
                           army + "' -o " + dir_ + "/film.png 2>" + dir_ + "/err";
  const int raw = std::system(line.c_str());
  const std::string err = xtest::readFile(dir_ + "/err");
  if (WEXITSTATUS(raw) != 0 && err.find("EGL") != std::string::npos) {
    GTEST_SKIP() << "no offscreen drawing here: " << err;
  }
  ASSERT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_TRUE(fs::exists(dir_ + "/film.png"));
  const std::map<std::string, std::string> seen = attemptsOf(err);
  EXPECT_EQ(seen.count("home") == 1 ? seen.at("home") : "", "refused FileNotFoundError") << err;
  EXPECT_EQ(seen.count("own") == 1 ? seen.at("own") : "", "refused OSError") << err;
}

// A league plays boxed unless told not to: the same matches as unboxed.
TEST_F(Box, ALeaguePlaysBoxedByDefault) {
  const std::string make = "new --seed 4 >/dev/null && " + kLeague + " --db D add intruder " +
                           "'python3 intruder.py x x x 0 x' --folder army >/dev/null";
  for (const char* db : {"boxed.db", "open.db"}) {
    const std::string line =
        "cd " + dir_ + " && " + kLeague + " --db " + db + " " +
        std::string(make).replace(make.find(" D "), 3, std::string(" ") + db + " ");
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }
  const std::string plays =
      "cd " + dir_ + " && " + kLeague +
      " --db boxed.db play --pairs 2 --nodes 120 >/dev/null 2>err1 && " + kLeague +
      " --db open.db play --no-box --pairs 2 --nodes 120 >/dev/null 2>err2 && " + kLeague +
      " --db boxed.db matches >m1 && " + kLeague + " --db open.db matches >m2 && " + kLeague +
      " --db boxed.db pending --pairs 3 --nodes 120 >p";
  ASSERT_EQ(std::system(plays.c_str()), 0)
      << xtest::readFile(dir_ + "/err1") << xtest::readFile(dir_ + "/err2");
  EXPECT_EQ(xtest::linesOf(xtest::readFile(dir_ + "/m1")).size(), 4u);
  EXPECT_EQ(xtest::readFile(dir_ + "/m1"), xtest::readFile(dir_ + "/m2"));
  const std::vector<std::string> pending = xtest::linesOf(xtest::readFile(dir_ + "/p"));
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_NE(pending[0].find(" --box "), std::string::npos) << pending[0];
}

}  // namespace
