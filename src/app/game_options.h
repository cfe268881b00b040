// The game's command line: its own options, and the X options that freeglut
// reads (-display NAME and the like), which are left for glutInit. The
// values it shares with velmora-sim are read and checked as velmora-sim does.
#pragma once

#include <cstdio>
#include <string>

#include "match/match_name.h"

namespace app {

struct GameOptions {
  bool window = false;  // an ordinary window instead of the game mode
  int nodes = 120;      // the entry screen's board size
  float speed = 1;      // the move speed to start with
  bool named = false;   // the next match set up is `match`
  game::MatchName match;
  std::string trace;              // the file the matches played are traced into, if any
  std::string dataDir;            // where the pictures and font are, if not here
  long long turn = -1;            // with `match`: opened at the end of this turn
  bool info = false;              // the info line shown from the start
  bool watch = false;             // Enter pressed for the user (and the info line shown)
  bool help = false;              // print kGameUsage and start nothing
  bool version = false;           // print the version and start nothing
  const char* display = nullptr;  // freeglut's -display NAME, when given
  std::string armies[2];          // the sides programs play (Piramides, Esferas), or empty
  int turnMs = 1000;              // a program's time for a turn, and for the set-up
  int setUpMs = 5000;
  long long armyMemory = 2LL << 30;
  bool box = false;    // each program in a box (player/army_box.h)
  std::string replay;  // a trace whose matches are shown again
};

// The text --help prints.
extern const char* const kGameUsage;

// Reads the command line into `options`. On an unknown option or a bad or
// missing value writes one line to `err` and returns false.
bool parseGameOptions(int argc, const char* const* argv, GameOptions& options, std::FILE* err);

}  // namespace app
