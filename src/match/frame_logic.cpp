// The steps of a frame that change the game, shared by the game's display
// callback and by velmora-sim.
#include "match/frame_logic.h"

#include "armies/armies.h"
#include "board/board.h"
#include "match/turn_driver.h"
#include "state/checks.h"
#include "state/game_state.h"

namespace game {

namespace {

// No turn can take this many frames: it is a bound on the list lengths
// times the frames of one move, with a wide margin.
constexpr long long kFrameLimitPerTurn = 1000000;

}  // namespace

// A match left behind the entry screen keeps a piece in motion; once + or -
// has changed the node count it is not this board's size, and the piece waits.
void frameMovementStep() {
  if (moveState() == 1 && matchIsSetUp() == 1) {
    setMoveState(
        armies::movementStep(static_cast<board::Direction>(moveDirection()), *currentPiece()));
  }
}

void frameTurnStep() {
  if (matchRunning() == 1 && awaitingEnter() == 0) advanceTurn();
}

void frameWinnerStep() {
  if (matchRunning() == 1 && moveState() == -1) checkWinner();
}

void runFrameLogic() {
  frameMovementStep();
  frameTurnStep();
  frameWinnerStep();
  board::releaseTrails();
}

long long playTurn() {
  long long frames = 0;
  do {
    runFrameLogic();
    VELMORA_CHECK(++frames < kFrameLimitPerTurn, "a turn that never ends");
  } while (awaitingEnter() == 0);
  return frames;
}

}  // namespace game
