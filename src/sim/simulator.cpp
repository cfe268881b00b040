// velmora-sim's match loop and what it writes: the trace, the CSV rows and the
// summary. Each match is set up exactly as F1 sets it up and then played frame
// by frame through runFrameLogic; the Enter the game waits for between turns
// is given at once. Before each turn of a side a program plays, its answer is
// awaited (match/army_players.h).
#include "sim/simulator.h"

#include <fcntl.h>
#include <unistd.h>

#include "armies/armies.h"
#include "armies/sides.h"
#include "board/board.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "player/army_program.h"
#include "player/fault.h"
#include "sim/match_csv.h"
#include "sim/sim_local.h"
#include "sim/win_rate.h"
#include "state/checks.h"
#include "state/game_state.h"
#include "state/random.h"

namespace game {

namespace {

const char* stanceName(int squadSize, int nodes) {
  const std::optional<armies::Stance> stance = armies::stanceOfSquadSize(squadSize, nodes);
  VELMORA_CHECK(stance.has_value(), "a squad size that is no stance's");
  return kCsvStanceNames[*stance];
}

SimResult playOneAfterAnother(const SimOptions& options, const std::string& header,
                              TraceOutput& out, std::FILE* err, SimTally& tally) {
  SimResult result;
  for (long long match = 1; match <= options.matches && out.error == 0; ++match) {
    const PlayedMatch played = playMatch(options, match, out, match == 1 ? header : "");
    if (!played.cannotRun.empty()) {
      result.cannotRun = played.cannotRun;
      break;
    }
    sayForfeit(options, err, played.record, played.complaint);
    tallyMatch(tally, played.record);
  }
  return result;
}

}  // namespace

MatchName tournamentMatchName(std::uint32_t seed, long long number) {
  // splitmix64 of the seed and the number: neighbouring numbers and seeds
  // give unrelated states.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + static_cast<std::uint64_t>(number);
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return {static_cast<std::uint32_t>(z), number % 2 == 1 ? armies::Piramides : armies::Esferas};
}

void prepareSimulation(const SimOptions& options) {
  resetGameState();
  seedRandom(options.seed);
  setGamePhase(NodeEntry);
  setNodeCount(options.nodes);
  setOpeningSide(1);
  setMoveSpeed(options.speed);
  ArmySettings armies = options.armies;
  armies.maxTurns = options.maxTurns;
  setArmySettings(armies);
  if (options.named) queueNamedMatch(options.match);
}

PlayedMatch playMatch(const SimOptions& options, long long number, TraceOutput& out,
                      const std::string& header) {
  PlayedMatch played;
  if (!options.named && options.replay.empty()) {
    queueNamedMatch(tournamentMatchName(options.seed, number));
  }
  startMatch();
  // A command that cannot be run stops the tournament only at its first
  // match, before anything is written; later, it is that match's forfeit.
  if (!awaitArmySetUp() && number == 1) {
    played.cannotRun = armyCannotRun();
    abandonArmyPrograms();
    return played;
  }
  if (!header.empty()) emitTrace(out, "%s", header.c_str());
  MatchRecord& m = played.record;
  m = recordMatchSetUp(number);
  if (options.trace) traceMatchStart(out, m);
  TurnTally tally = tallySetUp();

  for (;;) {
    // Where the answer is missing (a replay's trace that stops short), the
    // turn is played with no moves: its lines then differ from the trace's.
    if (armies::playedByProgram(armies::sideToMove()) && !programTurnReady()) {
      bookProgramTurn(turnsPlayed() + 1, ProgramTurn{});
    }
    playTurn();
    ++m.turns;
    if (options.trace) traceTurn(out, m.turns);
    if (options.turns) {
      tally = tallyTurn(tally);
      emitTrace(out, "%lld,%s,%d,%d,%d\n", m.turns, kCsvSideNames[tally.side], tally.piramides,
                tally.esferas, tally.taken);
    }
    m.winner = winnerOfPhase(gamePhase());
    if (m.winner != 0 || m.turns == options.maxTurns) break;
    pressEnter();
  }
  recordAlivePieces(m);
  recordForfeit(m);
  if (m.forfeitSide != 0) played.complaint = forfeitComplaint();
  endArmyPrograms(m.winner);
  if (options.trace) traceMatchEnd(out, m);
  if (options.csv) writeCsvRow(out, m);
  return played;
}

void tallyMatch(SimTally& tally, const MatchRecord& m) {
  ++tally.matches;
  ++tally.wins[m.winner];
  if (m.winner == 0) ++tally.undecided;
  tally.turns += m.turns;
  ++tally.forfeits[m.forfeitSide];
}

void writeCsvHeader(TraceOutput& out) {
  emitTrace(out, "%s%s\n", kMatchCsvHeader, programsPlay() ? kMatchCsvForfeitColumns : "");
}

std::string outputHeader(const SimOptions& options) {
  if (options.csv) {
    return std::string(kMatchCsvHeader) + (programsPlay() ? kMatchCsvForfeitColumns : "") + "\n";
  }
  return options.turns ? std::string(kTurnCsvHeader) + "\n" : "";
}

void writeCsvRow(TraceOutput& out, const MatchRecord& m) {
  emitTrace(out, "%lld,%d,%dx%d,%d,%d,%s,%s,%s,%s,%lld,%d,%d,%s", m.number, m.nodes, m.columns,
            m.rows, m.squadPiramides, m.squadEsferas, stanceName(m.squadPiramides, m.nodes),
            stanceName(m.squadEsferas, m.nodes), kCsvSideNames[m.opening], kCsvSideNames[m.winner],
            m.turns, m.alivePiramides, m.aliveEsferas, formatMatchName(m.name).c_str());
  if (programsPlay()) {
    emitTrace(out, ",%s,%s", m.forfeitSide != 0 ? kCsvSideNames[m.forfeitSide] : "",
              m.forfeitSide != 0 ? player::faultWord(m.forfeit) : "");
  }
  emitTrace(out, "\n");
}

void writeSummary(TraceOutput& out, const SimTally& t) {
  emitTrace(out, "summary matches=%lld piramides=%lld esferas=%lld undecided=%lld turns=%lld\n",
            t.matches, t.wins[armies::Piramides], t.wins[armies::Esferas], t.undecided, t.turns);
  if (!programsPlay() || t.matches == 0) return;
  for (armies::Side side : {armies::Piramides, armies::Esferas}) {
    const long long wins = t.wins[side];
    const RateInterval interval = wilsonInterval(wins, t.matches);
    emitTrace(out,
              "side %s %s wins=%lld losses=%lld undecided=%lld forfeits=%lld winrate=%.3f "
              "low=%.3f high=%.3f\n",
              kCsvSideNames[side], armies::playedByProgram(side) ? "program" : "builtin", wins,
              t.wins[armies::enemyOf(side)], t.undecided, t.forfeits[side],
              static_cast<double>(wins) / static_cast<double>(t.matches), interval.low,
              interval.high);
  }
}

namespace {

std::string complaintLine(const MatchRecord& m, const std::string& complaint) {
  return "velmora-sim: match " + std::to_string(m.number) + " (" + formatMatchName(m.name) +
         "): " + complaint + "; the " + kCsvSideNames[m.winner] + " win\n";
}

}  // namespace

void sayComplaint(std::FILE* err, const MatchRecord& m, const std::string& complaint) {
  if (complaint.empty()) return;
  std::fputs(complaintLine(m, complaint).c_str(), err);
  std::fflush(err);
}

void sayForfeit(const SimOptions& options, std::FILE* err, const MatchRecord& m,
                const std::string& complaint) {
  sayComplaint(err, m, complaint);
  if (complaint.empty() || m.forfeitSide == 0) return;
  const std::string log =
      armyLogPath(options.armies, m.name, static_cast<armies::Side>(m.forfeitSide));
  if (log.empty() || log == kNoArmyLog) return;
  // The program is ended and its keeper gone: the log is whole, and ends
  // on a whole line.
  const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = complaintLine(m, complaint);
  if (write(fd, line.data(), line.size()) < 0) {
    // A log that cannot take it loses it; the line was said all the same.
  }
  close(fd);
}

SimResult simulate(const SimOptions& options, std::FILE* file, std::FILE* err) {
  TraceOutput out{file};
  if (!options.replay.empty()) return replayTrace(options, out, err);
  prepareSimulation(options);
  // The header comes once the first match is set up: a command that cannot
  // be run leaves the output empty.
  const std::string header = outputHeader(options);
  SimTally tally;
  // The matches after a named one follow from the generator, as the game
  // plays them: one after another.
  const bool shared = options.jobs > 1 && options.matches > 1 && !options.named;
  SimResult result = shared ? playInWorkers(options, header, out, err, tally)
                            : playOneAfterAnother(options, header, out, err, tally);
  if (result.cannotRun.empty() && !options.csv && !options.turns) writeSummary(out, tally);
  result.writeError = out.error;
  return result;
}

int runSimulation(const SimOptions& options, std::FILE* out) {
  return simulate(options, out, stderr).writeError;
}

}  // namespace game
