// The lines that tell how a match went, as velmora-sim --trace prints them
// and the game writes them with --trace: the set-up line, every turn with
// every piece's node, life and chase state, and the result. Where a program
// plays a side, also who plays which, each of its turns' moves (or its
// forfeit) and the moves it could not make. Also the record of one match
// that those lines and velmora-sim's CSV rows are made from.
#pragma once

#include <cstdio>
#include <string>

#include "armies/armies.h"
#include "match/match_name.h"
#include "player/fault.h"
#include "state/game_state.h"

namespace game {

// Where lines go, and the first error in writing them (an errno); after an
// error nothing more is written.
struct TraceOutput {
  std::FILE* file = nullptr;
  int error = 0;
};

__attribute__((format(printf, 2, 3))) void emitTrace(TraceOutput& out, const char* format, ...);

// What a match's set-up, result and CSV row tell of it.
struct MatchRecord {
  long long number = 0;
  int nodes = 0;
  int columns = 0;
  int rows = 0;
  long long boards = 0;  // boards drawn until one passed the check
  int squadPiramides = 0;
  int squadEsferas = 0;
  armies::Side opening = armies::Piramides;
  MatchName name;
  int winner = 0;  // an armies::Side, 0 while undecided
  long long turns = 0;
  bool cut = false;        // its last turn was left before its end (the game's trace)
  int alivePiramides = 0;  // at the end
  int aliveEsferas = 0;
  int forfeitSide = 0;  // an armies::Side whose program failed, or 0
  player::Fault forfeit = player::Fault::kNone;
};

// The record of the match just set up (startMatch), as match `number`.
MatchRecord recordMatchSetUp(long long number);

// Counts the pieces alive on each side into the record.
void recordAlivePieces(MatchRecord& record);

// The forfeit that ended the match, if one did, into the record.
void recordForfeit(MatchRecord& record);

// Whether a program plays either side.
bool programsPlay();

// The pieces alive on one side now.
int alivePieces(armies::Side side);

// A turn in numbers: the side that played it (0 for the set-up), the pieces
// alive on each side at its end, and the pieces taken in it.
struct TurnTally {
  int side = 0;
  int piramides = 0;
  int esferas = 0;
  int taken = 0;
};

// The match as set up, and the turn just played after the one `before`
// tallied.
TurnTally tallySetUp();
TurnTally tallyTurn(const TurnTally& before);

// The side a won phase names (an armies::Side), or 0 while none has won.
int winnerOfPhase(GamePhase phase);

// The match's first line, and the players line where a program plays.
std::string matchStartLines(const MatchRecord& record);
void traceMatchStart(TraceOutput& out, const MatchRecord& record);

// The turn that has just ended, numbered from 1 within its match.
void traceTurn(TraceOutput& out, long long turn);

// The same lines as text.
std::string turnLines(long long turn);

// The result line.
std::string matchEndLine(const MatchRecord& record);
void traceMatchEnd(TraceOutput& out, const MatchRecord& record);

}  // namespace game
