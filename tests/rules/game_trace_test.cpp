// The game's trace as the game writes it, frame by frame, against
// velmora-sim's for the same match; a match left during its winning turn;
// and the places a user points the trace at: a file, the shell's
// descriptors, a FIFO.
#include "match/game_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "match/match_timeline.h"
#include "sim/simulator.h"
#include "state/game_state.h"
#include "test_support.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A named match at 510 nodes, as velmora-sim --trace prints it.
std::string simulatorTrace(const game::MatchName& name) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  game::SimOptions options;
  options.nodes = 510;
  options.named = true;
  options.match = name;
  options.trace = true;
  EXPECT_EQ(game::runSimulation(options, out), 0);
  std::fclose(out);
  std::string trace(text, size);
  std::free(text);
  return trace.substr(0, trace.rfind("summary "));
}

class GameTrace : public ::testing::Test {
 protected:
  void TearDown() override {
    board::releaseTrails();
    unlink(path_.c_str());
  }

  // One frame as the game's display callback runs it, then its trace.
  void frame() {
    game::runFrameLogic();
    game::followShownMatch();
    game::traceFrame();
  }

  // Plays the match set up up to the end of `turn`, Enter pressed between
  // turns.
  void playTo(long long turn) {
    while (game::turnShown() < turn) {
      frame();
      if (game::awaitingEnter() == 1) game::pressEnter();
    }
  }

  std::string path_ = ::testing::TempDir() + "/velmora-trace-" + std::to_string(getpid());
};

// Enter pressed as soon as the winner shows sets up the next match while the
// winning turn is still being played: the trace names the winner, counts
// that turn and marks it cut, with everything before it as velmora-sim has it.
TEST_F(GameTrace, AMatchLeftInItsWinningTurnNamesTheWinnerAndIsMarkedCut) {
  game::MatchName name;
  ASSERT_TRUE(game::parseMatchName("00000309P", &name));
  const std::string simulated = simulatorTrace(name);
  ASSERT_NE(simulated.find("\nresult 1 winner=PIRAMIDES turns=51\n"), std::string::npos)
      << simulated.substr(simulated.rfind("result"));

  testing_support::resetAll(510, 1);
  game::setGamePhase(game::NodeEntry);
  // The process counts its matches; this one is the next.
  const std::string number = std::to_string(game::matchesSetUp() + 1);
  ASSERT_EQ(game::openGameTrace(path_.c_str()), game::TraceOpening::kOpened);
  game::queueNamedMatch(name);
  game::pressEnter();
  while (game::gamePhase() == game::Playing) {
    frame();
    if (game::awaitingEnter() == 1 && game::gamePhase() == game::Playing) game::pressEnter();
  }
  ASSERT_EQ(game::awaitingEnter(), 0) << "the win came at the end of its turn";
  game::pressEnter();  // a new match, now
  frame();
  ASSERT_TRUE(game::closeGameTrace());

  const std::string traced = slurp(path_);
  const std::size_t turns = simulated.find('\n');
  const std::size_t cut = simulated.find("turn 51 ");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(traced.substr(0, traced.find('\n')),
            "match " + number + simulated.substr(7, turns - 7));
  const std::size_t tracedTurns = traced.find('\n');
  const std::size_t tracedCut = tracedTurns + (cut - turns);
  EXPECT_TRUE(traced.compare(tracedTurns, cut - turns, simulated, turns, cut - turns) == 0)
      << "the turns before the last differ from velmora-sim's";
  const std::size_t resultEnd = traced.find('\n', tracedCut) + 1;
  EXPECT_EQ(traced.substr(tracedCut, resultEnd - tracedCut),
            "result " + number + " winner=PIRAMIDES turns=51 cut\n");
  EXPECT_EQ(traced.substr(resultEnd, 6), "match ");
}

// A trace that cannot be written (a full disk) says so once, and the game's
// end tells it too.
TEST_F(GameTrace, AFailedWriteIsSaidAndTold) {
  testing_support::resetAll(120, 5);
  game::setGamePhase(game::NodeEntry);
  ASSERT_EQ(game::openGameTrace("/dev/full"), game::TraceOpening::kOpened);
  game::pressEnter();
  ::testing::internal::CaptureStderr();
  frame();
  frame();
  const bool whole = game::closeGameTrace();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(whole);
  EXPECT_EQ(said,
            "velmora: cannot write the trace: No space left on device; the game goes on without "
            "it\n");
}

// A second copy opening the same trace leaves the first one's file alone.
TEST_F(GameTrace, AFileAnotherCopyWritesIsLeftAsItIs) {
  ASSERT_EQ(game::openGameTrace(path_.c_str()), game::TraceOpening::kOpened);
  { std::ofstream(path_) << "the first copy's lines\n"; }
  const pid_t child = fork();
  if (child == 0) _exit(static_cast<int>(game::openGameTrace(path_.c_str())));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(game::TraceOpening::kInUse));
  EXPECT_EQ(slurp(path_), "the first copy's lines\n");
  EXPECT_TRUE(game::closeGameTrace());
}

// The shell hands its redirections over as descriptors: whatever name one
// goes by, the trace is written through it where it stands, and the file
// behind it is never emptied, so a log opened with >> keeps its lines. A
// file named by its own path is emptied.
TEST_F(GameTrace, TheShellsDescriptorsAreWrittenWhereTheyStandAndNeverEmptied) {
  testing_support::resetAll(120, 5);
  game::setGamePhase(game::NodeEntry);
  game::pressEnter();
  { std::ofstream(path_) << "an earlier line\n"; }
  const int appending = open(path_.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  const std::string link = path_ + ".link";
  ASSERT_EQ(symlink(("/dev/fd/" + std::to_string(appending)).c_str(), link.c_str()), 0);
  // One more whose offset stands at the end of what is there, as a shell's
  // > stands after the lines the game printed before its trace.
  const int standing = open(path_.c_str(), O_WRONLY);
  ASSERT_GE(standing, 0);
  auto traceOnce = [this](const std::string& name) {
    if (game::openGameTrace(name.c_str()) != game::TraceOpening::kOpened) return false;
    frame();
    return game::closeGameTrace();
  };
  for (const std::string& name : {"/dev/fd/" + std::to_string(appending),
                                  "/proc/self/fd/" + std::to_string(appending), link}) {
    EXPECT_TRUE(traceOnce(name)) << name;
  }
  // /dev/stdout and /dev/stderr, each in a child whose descriptor is the log.
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    const pid_t child = fork();
    if (child == 0) {
      if (dup2(appending, fd) < 0) _exit(2);
      _exit(traceOnce(fd == STDOUT_FILENO ? "/dev/stdout" : "/dev/stderr") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fd << ": " << status;
  }
  ASSERT_EQ(lseek(standing, 0, SEEK_END), static_cast<off_t>(slurp(path_).size()));
  EXPECT_TRUE(traceOnce("/proc/self/fd/" + std::to_string(standing)));
  // The shell's descriptor is still open: the trace closed a copy of it.
  EXPECT_EQ(write(appending, "the shell's own line\n", 21), 21);

  const std::string log = slurp(path_);
  EXPECT_EQ(log.rfind("an earlier line\nmatch 1 ", 0), 0u) << log;
  auto count = [&log](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\nmatch 1 "), 6u) << log;
  EXPECT_EQ(count("\nresult 1 winner=none "), 6u) << log;
  EXPECT_EQ(log.substr(log.size() - 21), "the shell's own line\n");

  // A descriptor that is not open, or not open for writing, is no trace.
  const int reading = open(path_.c_str(), O_RDONLY);
  ASSERT_GE(reading, 0);
  for (const int fd : {reading, 987654}) {
    errno = 0;
    EXPECT_EQ(game::openGameTrace(("/dev/fd/" + std::to_string(fd)).c_str()),
              game::TraceOpening::kFailed);
    EXPECT_EQ(errno, EBADF);
  }
  EXPECT_EQ(slurp(path_), log);
  close(reading);
  close(standing);
  close(appending);
  unlink(link.c_str());

  ASSERT_EQ(game::openGameTrace(path_.c_str()), game::TraceOpening::kOpened);
  EXPECT_TRUE(game::closeGameTrace());
  EXPECT_EQ(slurp(path_), "");
}

// A FIFO nobody reads is said at once, not waited on. With a reader the
// trace flows to it whole, though the reader is slow and the pipe holds less
// than the trace: the writes wait for the reader.
TEST_F(GameTrace, AFifoWithoutAReaderIsSaidAtOnceAndAReaderGetsTheWholeTrace) {
  game::MatchName name;
  ASSERT_TRUE(game::parseMatchName("00000309P", &name));
  const std::string simulated = simulatorTrace(name);
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(game::openGameTrace(path_.c_str()), game::TraceOpening::kNoReader);

  int ready[2];
  int opened[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(opened), 0);
  const std::string copy = path_ + ".read";
  const pid_t reader = fork();
  if (reader == 0) {
    const int in = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    char sign = 0;
    if (in < 0 || fcntl(in, F_SETPIPE_SZ, 4096) < 0 || write(ready[1], "r", 1) != 1 ||
        read(opened[0], &sign, 1) != 1 || fcntl(in, F_SETFL, 0) != 0) {
      _exit(2);
    }
    usleep(200000);
    {
      std::ofstream out(copy, std::ios::binary);
      char bytes[4096];
      for (ssize_t n; (n = read(in, bytes, sizeof bytes)) > 0;) out.write(bytes, n);
    }
    _exit(0);
  }
  char sign = 0;
  ASSERT_EQ(read(ready[0], &sign, 1), 1) << "the reader did not start";
  testing_support::resetAll(510, 1);
  game::setGamePhase(game::NodeEntry);
  const std::string number = std::to_string(game::matchesSetUp() + 1);
  const game::TraceOpening opening = game::openGameTrace(path_.c_str());
  ASSERT_EQ(write(opened[1], "o", 1), 1);
  ASSERT_EQ(opening, game::TraceOpening::kOpened);
  game::queueNamedMatch(name);
  game::pressEnter();
  playTo(10);
  EXPECT_TRUE(game::closeGameTrace());
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : {ready[0], ready[1], opened[0], opened[1]}) close(fd);

  const std::string traced = slurp(copy);
  unlink(copy.c_str());
  const std::size_t cut = simulated.find("turn 11 ");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_GT(traced.size(), 4096u);
  EXPECT_EQ(traced, "match " + number + simulated.substr(7, cut - 7) + "result " + number +
                        " winner=none turns=10\n");
}

}  // namespace
