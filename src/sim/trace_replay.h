// A trace played again, in the game and the recorder: its matches read,
// held against what the rules make of them (as velmora-sim --replay holds
// them), and then set up one after another with the answers of the programs
// that played them, no program run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "match/replay_queue.h"

namespace game {

// Reads the trace at `path` and plays its matches again, in a process of
// its own so that nothing of this one changes, to hold the trace against
// them. True with its matches, or with `only` the one of that name alone;
// false with the reason (the first line that differs, why it cannot be
// read, or that it holds no match of that name).
bool readReplay(const std::string& path, const MatchName* only, std::vector<ReplayedMatch>* matches,
                std::string* problem);

}  // namespace game
