// One match played again from the answers its programs gave, no program
// run: the lines velmora-sim printed for it when it was played alone
// (`--match NAME --trace`, its summary included) and its record. What a
// league keeps of a match is enough to give its trace back so.
#pragma once

#include <string>

#include "match/match_trace.h"
#include "match/replay_queue.h"

namespace game {

struct MatchPlayedAgain {
  MatchRecord record;
  std::string trace;
};

// `match` played to its end, or to `maxTurns`, as match number
// match.number.
MatchPlayedAgain playMatchAgain(const ReplayedMatch& match, long long maxTurns);

}  // namespace game
