// velmora-sim's match loop and what it writes: the trace, the CSV rows and the
// summary. Each match is set up exactly as F1 sets it up and then played frame
// by frame through runFrameLogic; the Enter the game waits for between turns
// is given at once.
#include "match/simulator.h"

#include "armies/armies.h"
#include "armies/sides.h"
#include "board/board.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_csv.h"
#include "match/match_trace.h"
#include "state/checks.h"
#include "state/game_state.h"
#include "state/random.h"

namespace game {

namespace {

// The CSV stance name for a squad size on a board of `nodes` nodes. A size that matches no stance
// fails the check, so no row is written with it.
const char* stanceName(int squadSize, int nodes) {
  const std::optional<armies::Stance> stance = armies::stanceOfSquadSize(squadSize, nodes);
  VELMORA_CHECK(stance.has_value(), "a squad size that is no stance's");
  return kCsvStanceNames[*stance];
}

void writeCsvRow(TraceOutput& out, const MatchRecord& m) {
  emitTrace(out, "%lld,%d,%dx%d,%d,%d,%s,%s,%s,%s,%lld,%d,%d,%s\n", m.number, m.nodes, m.columns,
            m.rows, m.squadPiramides, m.squadEsferas, stanceName(m.squadPiramides, m.nodes),
            stanceName(m.squadEsferas, m.nodes), kCsvSideNames[m.opening], kCsvSideNames[m.winner],
            m.turns, m.alivePiramides, m.aliveEsferas, formatMatchName(m.name).c_str());
}

}  // namespace

// The game state is reset and seeded before the first startMatch. A named match is queued so that
// the first set-up takes it in place of one drawn from the seed.
int runSimulation(const SimOptions& options, std::FILE* file) {
  resetGameState();
  seedRandom(options.seed);
  setGamePhase(NodeEntry);
  setNodeCount(options.nodes);
  setOpeningSide(1);
  setMoveSpeed(options.speed);
  if (options.named) queueNamedMatch(options.match);

  TraceOutput out{file};
  // Each header is written once, before any match.
  if (options.csv) emitTrace(out, "%s\n", kMatchCsvHeader);
  if (options.turns) emitTrace(out, "%s\n", kTurnCsvHeader);
  // Index 0 is never counted, since a win is counted only for a non-zero winner.
  long long wins[3] = {0, 0, 0};  // by armies::Side
  long long undecided = 0;
  long long totalTurns = 0;
  // Matches are numbered from 1. After a failed write, out.error is set and no further match
  // starts.
  for (long long match = 1; match <= options.matches && out.error == 0; ++match) {
    startMatch();
    MatchRecord m = recordMatchSetUp(match);
    if (options.trace) traceMatchStart(out, m);
    TurnTally tally = tallySetUp();

    for (;;) {
      playTurn();
      ++m.turns;
      if (options.trace) traceTurn(out, m.turns);
      // Each tally is taken from the previous one, starting from the set-up, so the pieces taken
      // are counted per turn.
      if (options.turns) {
        tally = tallyTurn(tally);
        emitTrace(out, "%lld,%s,%d,%d,%d\n", m.turns, kCsvSideNames[tally.side], tally.piramides,
                  tally.esferas, tally.taken);
      }
      m.winner = winnerOfPhase(gamePhase());
      if (m.winner != 0) {
        ++wins[m.winner];
        break;
      }
      // This is checked after the winner. With maxTurns 2000, a win on turn 2000 counts as a win,
      // not as undecided.
      if (m.turns == options.maxTurns) {
        ++undecided;
        break;
      }
      // Enter is given only when the match goes on, as the game would wait for it between turns.
      pressEnter();
    }
    totalTurns += m.turns;
    recordAlivePieces(m);
    if (options.trace) traceMatchEnd(out, m);
    if (options.csv) writeCsvRow(out, m);
  }
  // The summary is written with a trace too, but not with CSV or turn rows.
  if (!options.csv && !options.turns) {
    emitTrace(out, "summary matches=%lld piramides=%lld esferas=%lld undecided=%lld turns=%lld\n",
              options.matches, wins[armies::Piramides], wins[armies::Esferas], undecided,
              totalTurns);
  }
  return out.error;
}

}  // namespace game
