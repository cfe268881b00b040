// The matches of a trace, queued to be shown again in the game or filmed:
// each set up by its name, with the answers its programs gave, and no
// program run. Reading and checking the trace is the simulator's work
// (sim/trace_replay.h); this queue only hands its matches to the set-up.
#pragma once

#include <utility>
#include <vector>

#include "match/army_book.h"
#include "match/match_name.h"

namespace game {

struct ReplayedMatch {
  long long number = 0;  // as its trace numbers it
  int nodes = 0;
  MatchName name;
  bool programs[2] = {false, false};  // Piramides, Esferas
  std::vector<std::pair<long long, ProgramTurn>> answers;
};

// The matches the next set-ups are: startMatch takes the next of them each
// time (after the last, the first again), with its node count, name, and
// players and their answers.
void setReplayedMatches(std::vector<ReplayedMatch> matches);

// Called by startMatch before anything is set up: the next replayed match,
// if there are any, is queued. The node count is its.
void queueNextReplayedMatch();

}  // namespace game
