// The trace follows the timeline of the match in play (match/match_timeline.h):
// a new match is told by the count of matches set up, and the turns by the
// turn the screen is at, read once a frame. Each turn is written once, in
// order, up to the furthest the screen has reached: a seek forward writes
// the turns it passes over, a seek back nothing until play passes the
// furthest written. The lines are velmora-sim's, written by the same
// functions. A match abandoned (a new one set up, or the game left) ends
// with the result of an undecided one, or, once a side has won in a turn not
// played to its end, with that side and " cut".
#include "match/game_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "match/army_book.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "match/match_trace.h"
#include "match/turn_driver.h"
#include "state/game_state.h"

namespace game {

namespace {

struct GameTrace {
  TraceOutput out;
  long long match = 0;  // matchesSetUp() of the match traced, 0 before the first
  bool open = false;    // its set-up line written, its result not yet
  MatchRecord record;
  long long written = 0;  // its turns written
  int wonBy = 0;          // the side the screen shows as the winner, else 0
  bool failureSaid = false;
};

GameTrace gTrace;

void flushAndCheck() {
  if (gTrace.out.error == 0 && std::fflush(gTrace.out.file) != 0) {
    gTrace.out.error = errno != 0 ? errno : EIO;
  }
  if (gTrace.out.error != 0 && !gTrace.failureSaid) {
    gTrace.failureSaid = true;
    std::fprintf(stderr, "velmora: cannot write the trace: %s; the game goes on without it\n",
                 std::strerror(gTrace.out.error));
  }
}

void endMatch(int winner, long long turns, bool cut) {
  gTrace.record.winner = winner;
  gTrace.record.turns = turns;
  gTrace.record.cut = cut;
  // A match that ended in a forfeit: its last turn holds the fault.
  const ProgramTurn* last = winner != 0 && !cut ? bookedProgramTurn(turns) : nullptr;
  if (last != nullptr && last->fault != player::Fault::kNone) {
    gTrace.record.forfeitSide = armies::enemyOf(static_cast<armies::Side>(winner));
    gTrace.record.forfeit = last->fault;
  }
  traceMatchEnd(gTrace.out, gTrace.record);
  gTrace.open = false;
}

// A match left before it was over: undecided, or won in a turn not played
// to its end, which is then counted and marked.
void leaveMatch() {
  if (gTrace.wonBy == 0) {
    endMatch(0, gTrace.written, false);
  } else {
    endMatch(gTrace.wonBy, gTrace.written + 1, true);
  }
}

}  // namespace

TraceOpening openGameTrace(const char* path) {
  gTrace = GameTrace{};
  return openTraceFile(path, &gTrace.out.file);
}

bool traceIsOpen() { return gTrace.out.file != nullptr; }

void traceFrame() {
  if (gTrace.out.file == nullptr || gTrace.out.error != 0) return;
  const long long written = gTrace.written;
  const bool newMatch = matchesSetUp() != gTrace.match;
  if (newMatch) {
    if (gTrace.open) leaveMatch();
    gTrace.match = matchesSetUp();
    gTrace.record = timelineMatch();
    gTrace.written = 0;
    gTrace.wonBy = 0;
    gTrace.open = true;
    traceMatchStart(gTrace.out, gTrace.record);
  }
  if (gTrace.open && matchIsSetUp() == 1) {
    for (const long long shown = turnShown(); gTrace.written < shown;) {
      emitTrace(gTrace.out, "%s", turnTrace(++gTrace.written).c_str());
    }
    const long long last = finalTurn();
    if (last != 0 && gTrace.written == last) {
      endMatch(winnerOfPhase(phaseAfter(last)), last, false);
    } else {
      gTrace.wonBy = winnerOfPhase(gamePhase());
    }
  }
  if (newMatch || gTrace.written != written) flushAndCheck();
}

bool closeGameTrace() {
  if (gTrace.out.file == nullptr) return true;
  if (gTrace.open && gTrace.out.error == 0) leaveMatch();
  flushAndCheck();
  if (std::fclose(gTrace.out.file) != 0 && gTrace.out.error == 0) {
    gTrace.out.error = errno != 0 ? errno : EIO;
    flushAndCheck();
  }
  gTrace.out.file = nullptr;
  return gTrace.out.error == 0;
}

}  // namespace game
