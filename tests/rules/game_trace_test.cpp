// The game's trace as the game writes it, frame by frame, against
// velmora-sim's for the same match; and a match left during its winning turn.
#include "match/game_trace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "match/match_timeline.h"
#include "match/simulator.h"
#include "state/game_state.h"
#include "test_support.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first match of velmora-sim --nodes 510 --seed 777, as --trace prints it.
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

}  // namespace
