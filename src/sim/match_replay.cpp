// A match played again in this process, as velmora-sim --replay plays each
// match of a trace, with the summary a lone match's run ends with.
#include "sim/match_replay.h"

#include <cstdio>
#include <cstdlib>

#include "sim/sim_local.h"

namespace game {

MatchPlayedAgain playMatchAgain(const ReplayedMatch& match, long long maxTurns) {
  SimOptions o;
  o.nodes = match.nodes;
  o.named = true;
  o.match = match.name;
  o.trace = true;
  o.maxTurns = maxTurns;
  o.armies.replay = true;
  o.armies.replayed[0] = match.programs[0];
  o.armies.replayed[1] = match.programs[1];
  prepareSimulation(o);
  setReplayedAnswers(match.answers);
  char* block = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&block, &size);
  TraceOutput out{memory};
  const PlayedMatch played = playMatch(o, match.number, out);
  SimTally tally;
  tallyMatch(tally, played.record);
  writeSummary(out, tally);
  std::fclose(memory);
  MatchPlayedAgain again;
  again.record = played.record;
  again.trace.assign(block, size);
  std::free(block);
  return again;
}

}  // namespace game
