// A match filmed frame by frame at its own pace: the game steps 60 times a
// second of video, whatever the video's frame rate, and video frame k shows
// the game at step k * 60 / fps (rounded down), drawn by the game's own
// frame (frame/display_frame.h) offscreen; the steps between are played with
// nothing drawn, and the holds between turns, where nothing moves, are drawn
// once and repeated. With the progress line on a terminal.
#pragma once

#include <string>

#include "record/film_settings.h"

namespace record {

constexpr int kGameStepsPerSecond = 60;

// What a recording films: the hold on the end of turn firstTurn, then for
// each turn up to lastTurn the steps that play it and the hold on its end,
// the last hold longer when the match is won there.
struct FilmSpan {
  long long firstTurn = 0;
  long long lastTurn = 0;
  long long holdSteps = 0;
  long long finalHoldSteps = 0;
};

// The span of the match set up, which is at the end of options.fromTurn.
FilmSpan spanOf(const RecordOptions& options, long long lastTurn);

// True when the span has no step at all: no turn to play and no hold.
bool spanIsEmpty(const FilmSpan& span);

// The video frames that show `steps` game steps at `fps`.
long long framesOfSteps(long long steps, int fps);

struct RecordingResult {
  bool done = false;  // false: failed, or interrupted
  bool interrupted = false;
  long long frames = 0;  // written to the file
  std::string why;       // what failed
};

// Films the span into the open video file, the PNG's one picture being the
// span's first moment. For a GIF, a sample of the span's turn ends is drawn
// first for its palette, and the match put back. `interrupted` is polled
// between frames.
RecordingResult recordMatch(const RecordOptions& options, const FilmSpan& span,
                            bool (*interrupted)());

// Ends the progress line, if one is shown, so that a message starts a line
// of its own. Safe to call at any time.
void endProgressLine();

}  // namespace record
