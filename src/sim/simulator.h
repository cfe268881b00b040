// velmora-sim: plays matches without a window, through the very frame logic
// the game runs, as fast as the machine allows, as if the user pressed Enter
// as soon as each turn ended. A side may be played by a program of the
// user's (match/army_players.h); a tournament of such matches is shared out
// among several processes and comes out as one would play it alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "match/army_players.h"
#include "match/match_name.h"

namespace game {

// The header of the rows of --turns: the turn, the side that played it, the
// pieces alive on each side at its end, and the pieces taken in it.
constexpr const char* kTurnCsvHeader = "turn,side,piramides,esferas,taken";

struct SimOptions {
  int nodes = 120;
  long long matches = 1;
  std::uint32_t seed = 0;
  float speed = 1;
  long long maxTurns = 2000;
  bool named = false;  // `match` first, in place of matches named from the seed; the ones
                       // after it as the generator goes on, as in the game
  MatchName match;
  bool trace = false;
  bool csv = false;     // one row per match in place of the summary; never with trace
  bool turns = false;   // one row per turn of the one match in place of the summary
  bool help = false;    // print the usage and play nothing
  ArmySettings armies;  // who plays each side (maxTurns is taken from above)
  int jobs = 1;         // processes that share out the matches
  std::string replay;   // a trace to play again, in place of matches to play
};

struct SimResult {
  int writeError = 0;     // the errno of the first write that failed
  std::string cannotRun;  // a command of a side that could not be run, and why
  std::string mismatch;   // where a replayed trace differs from its match
};

// Plays the matches and writes to `out` the summary, after the trace if
// asked, or else the CSV header and rows alone (match/match_csv.h), or the
// turns' header and rows alone (kTurnCsvHeader); a forfeit is said on `err`,
// one line each. Stops at the first write that fails, a command that cannot
// run, or a replayed trace that does not match.
SimResult simulate(const SimOptions& options, std::FILE* out, std::FILE* err);

// The same, the errno of the first failed write its result.
int runSimulation(const SimOptions& options, std::FILE* out);

// The name of match `number` of a tournament played from `seed`: each its
// own, so that any process may play it; the openings alternate, the
// Piramides opening the first.
MatchName tournamentMatchName(std::uint32_t seed, long long number);

// For a handler of a signal that ends the process: the processes playing a
// share of the matches get it too.
void endSimulationFromHandler(int signal);

}  // namespace game
