// The side mapping of the GameState variables.
#include "armies/sides.h"

#include "state/game_state.h"

namespace armies {

// Only the Piramides turn code maps to Piramides; every other value, including one that is neither
// code, is read as Esferas.
Side sideOfTurnCode(int code) { return code == game::kTurnPiramides ? Piramides : Esferas; }

Side sideToMove() { return sideOfTurnCode(game::turnSide()); }

int turnCodeOf(Side side) { return side == Piramides ? game::kTurnPiramides : game::kTurnEsferas; }

// The state's flag counts as played by a program only when it equals 1; any other value leaves the
// side to the rules.
bool playedByProgram(Side side) {
  return (side == Piramides ? game::piramidesByProgram() : game::esferasByProgram()) == 1;
}

// Returns a reference into the game state, so whatever a caller changes in the list changes the
// state itself.
std::vector<int>& squadListOf(Side side) {
  return side == Piramides ? game::squadListPiramides : game::squadListEsferas;
}

std::vector<int>& chaseListOf(Side side) {
  return side == Piramides ? game::chaseListPiramides : game::chaseListEsferas;
}

int squadSizeOf(Side side) {
  return side == Piramides ? game::squadSizePiramides() : game::squadSizeEsferas();
}

// Any side other than Piramides writes the Esferas variable.
void setSquadSizeOf(Side side, int size) {
  if (side == Piramides) {
    game::setSquadSizePiramides(size);
  } else {
    game::setSquadSizeEsferas(size);
  }
}

int chaseCountOf(Side side) {
  return side == Piramides ? game::chaseCountPiramides() : game::chaseCountEsferas();
}

void setChaseCountOf(Side side, int count) {
  if (side == Piramides) {
    game::setChaseCountPiramides(count);
  } else {
    game::setChaseCountEsferas(count);
  }
}

}  // namespace armies
