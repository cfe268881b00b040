// A trace played again, in the game and the recorder: its matches read,
// held against what the rules make of them (as velmora-sim --replay holds
// them), and then set up one after another with the answers of the programs
// that played them, no program run.
#pragma once

#include <string>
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

// Reads the trace at `path` and plays its matches again, in a process of
// its own so that nothing of this one changes, to hold the trace against
// them. True with its matches, or with `only` the one of that name alone;
// false with the reason (the first line that differs, why it cannot be
// read, or that it holds no match of that name).
bool readReplay(const std::string& path, const MatchName* only, std::vector<ReplayedMatch>* matches,
                std::string* problem);

// The matches the next set-ups are: startMatch takes the next of them each
// time (after the last, the first again), with its node count, name, and
// players and their answers.
void setReplayedMatches(std::vector<ReplayedMatch> matches);

// Called by startMatch before anything is set up: the next replayed match,
// if there are any, is queued. The node count is its.
void queueNextReplayedMatch();

}  // namespace game
