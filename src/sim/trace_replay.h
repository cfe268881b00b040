// A trace played again: its matches read one at a time from a stream, each
// set up by its name and played with the answers its programs gave (no
// program run), and every line the match makes held against the trace's
// own as it is made; the first that differs refuses the trace. The game
// and the recorder show the matches of a trace that agrees, velmora-sim
// writes it out again.
#pragma once

#include <string>
#include <vector>

#include "match/replay_queue.h"

namespace game {

// What the game or the recorder asks of a trace.
struct ReplayRequest {
  std::string path;
  std::string program;              // the program that reads it, as messages name it
  const MatchName* only = nullptr;  // the one match of this name, alone
  bool firstOnly = false;           // the first match alone (what the recorder films)
};

// Reads the trace and plays its matches again, in a process of its own so
// that nothing of this one changes, to hold the trace against them. True
// with the matches asked for; false with the reason (the first line that
// differs, why the trace cannot be read, or that it holds no match of that
// name). The matches' answers kept are bounded (kMostReplayedAnswerBytes).
bool readReplay(const ReplayRequest& request, std::vector<ReplayedMatch>* matches,
                std::string* problem);

// What the game keeps of a trace's program answers at most, for all its
// matches together: past it, one match must be chosen by its name.
constexpr long long kMostReplayedAnswerBytes = 64LL << 20;

}  // namespace game
