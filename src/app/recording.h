// A match filmed frame by frame: each frame is the game's own frame
// (frame/display_frame.h) drawn offscreen on a clock of video time, one game
// frame a video frame; the holds between turns, where nothing moves, are
// drawn once and repeated. With the progress line on a terminal.
#pragma once

#include <string>

#include "app/record_options.h"

namespace app {

struct RecordingResult {
  bool done = false;  // false: failed, or interrupted
  bool interrupted = false;
  long long frames = 0;
  std::string why;  // what failed
};

// Films turns options.fromTurn + 1 .. `lastTurn` of the match set up,
// which is at the end of options.fromTurn, into the open video file; for a
// PNG, the one picture. `interrupted` is polled between frames.
RecordingResult recordMatch(const RecordOptions& options, long long lastTurn,
                            bool (*interrupted)());

}  // namespace app
