// What the programs playing the match's sides answered, turn by turn: each
// program turn's moves and drawings, or the fault that forfeits the match. A program is
// asked once per turn, ever: the turn driver, the look-ahead, the seeks and
// the replays all play its turns from here. The book lives as long as its
// match; a replay fills it from a trace before the match is played.
#pragma once

#include <vector>

#include "armies/armies.h"
#include "player/drawings.h"
#include "player/fault.h"

namespace game {

struct ProgramTurn {
  std::vector<armies::Order> orders;
  player::Fault fault = player::Fault::kNone;  // a forfeit, in place of any move
  std::vector<player::Drawing> drawings;       // what it drew with its moves, in its order
};

// A new match's book, empty.
void beginArmyBook();

// The answer for `turn` (of the side whose turn it is), kept for good.
void bookProgramTurn(long long turn, const ProgramTurn& answer);

// The answer kept for `turn`, or null while there is none.
const ProgramTurn* bookedProgramTurn(long long turn);

}  // namespace game
