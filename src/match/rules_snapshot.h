// The whole state of a match in play, as the rules leave it between two
// frames: the store's match variables and phase, the four lists, both armies
// with their chase marks, who stands on each node, the random generator,
// the searches' lasting flags, and how a program's moves went. Taken and put back whole, it lets a
// match be left and taken up again at the same point, exactly: the seek, and the look-ahead that
// plays a match's turns before they are shown, both rest on it. The board's passages are not in it:
// they do not change during a match, and a snapshot belongs to the board it was taken on.
#pragma once

#include <cstdint>
#include <vector>

#include "armies/armies.h"
#include "board/board.h"
#include "state/game_state.h"

namespace game {

// A piece named by its side and its place in that side's army; side 0 for
// no piece.
struct PieceRef {
  int side = 0;
  int index = 0;
};

struct RulesSnapshot {
  const board::Board* board = nullptr;  // what it was taken on
  GamePhase phase = NodeEntry;
  int matchRunning = 0;
  int awaitingEnter = 0;
  int turnSide = 0;
  int turnStage = 0;
  int squadCursor = -1;
  PieceRef currentPiece;
  int moveState = 0;
  int moveDirection = 0;
  int squadSizes[2] = {};  // Piramides, Esferas
  int chaseCounts[2] = {};
  int piecesShown = 0;
  std::vector<int> squadLists[2];
  std::vector<int> chaseLists[2];
  std::vector<armies::Piece> armies[2];  // targets held in `targets`, not as pointers
  std::vector<PieceRef> targets[2];
  std::vector<armies::PieceAux> aux[2];
  std::vector<int> occupied;  // per node
  std::vector<PieceRef> occupants;
  std::uint32_t random = 0;
  board::SearchFlags search;
  long long turnsPlayed = 0;
  int forfeitSide = 0;
  std::vector<armies::OrderOutcome> outcomes[2];  // of each side's last program turn
};

// The match in play now; a match must have been set up.
RulesSnapshot takeRulesSnapshot();
void takeRulesSnapshot(RulesSnapshot& into);

// Puts the match back as the snapshot holds it, on the board it was taken on.
void restoreRulesSnapshot(const RulesSnapshot& snapshot);

// A fingerprint of everything the rules decide by, the pause left out: two
// snapshots of the same moment of the same match have the same one, however
// they were reached.
std::uint64_t rulesDigest(const RulesSnapshot& snapshot);

}  // namespace game
