// The steps of a recording, in order: the hold on the first moment, then
// for each turn the steps that play it and the hold on its end. A step a
// video frame shows is drawn by the game's frame, which plays it; the others
// are played by the frame's own steps with nothing drawn. Only when the
// progress line is shown are the turns played once beforehand, by the turn
// driver, to count the frames.
#include "record/recording.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "frame/display_frame.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "platform/offscreen.h"
#include "record/video_file.h"
#include "state/game_state.h"

namespace record {

namespace {

constexpr int kFinalHoldMs = 3000;  // on "FINAL !!!"
constexpr int kProgressEveryMs = 250;
constexpr long long kPaletteSamples = 16;  // turn ends drawn for a GIF's palette

using Clock = std::chrono::steady_clock;

long long stepsOf(int ms) {
  return (static_cast<long long>(ms) * kGameStepsPerSecond + 500) / 1000;
}

struct Progress {
  bool shown = false;  // on a terminal, and not --quiet
  Clock::time_point start = Clock::now();
  Clock::time_point said;
  long long total = 0;
};

bool gProgressOpen = false;  // a progress line waits for its newline

// The frames of the whole span: its turns played by the turn driver with
// nothing drawn, at the recording's speed; the match is put back. An
// interrupt cuts the count short.
long long countFrames(const FilmSpan& span, int fps, bool (*interrupted)()) {
  long long steps = span.holdSteps * (span.lastTurn - span.firstTurn) + span.finalHoldSteps;
  for (long long turn = span.firstTurn; turn < span.lastTurn && !interrupted(); ++turn) {
    game::pressEnter();
    steps += game::playTurn();
  }
  game::seekToTurn(span.firstTurn);
  return framesOfSteps(steps, fps);
}

void sayProgress(Progress& p, long long turn, const FilmSpan& span, long long frames, bool last) {
  if (!p.shown) return;
  const Clock::time_point now = Clock::now();
  if (!last && now - p.said < std::chrono::milliseconds(kProgressEveryMs)) return;
  p.said = now;
  const double spent = std::chrono::duration<double>(now - p.start).count();
  const long long left =
      frames > 0 ? static_cast<long long>(spent * (p.total - frames) / frames + 0.5) : 0;
  std::fprintf(stderr, "\r\033[Kturn %lld/%lld, frame %lld/%lld, %lld%%, %lld:%02lld left",
               turn - span.firstTurn, span.lastTurn - span.firstTurn, frames, p.total,
               p.total > 0 ? frames * 100 / p.total : 100, left / 60, left % 60);
  gProgressOpen = true;
  if (last) endProgressLine();
  std::fflush(stderr);
}

// Frames reach the file one frame late (platform/offscreen.h): a drawn
// frame is written, with the repeats owed to it, once the next one is
// drawn or the recording ends.
struct Frames {
  long long repeatsOwed = 0;  // of the frame drawn last, not yet read back
};

bool writeRepeated(const std::uint8_t* rgba, long long times, std::string* why) {
  for (long long i = 0; i < times; ++i) {
    if (!writeVideoFrame(rgba, why)) return false;
  }
  return true;
}

// Draws the game's next frame, which plays a step, at `step`'s moment.
bool drawFrame(long long step, Frames& frames, std::string* why) {
  platform::setOffscreenClock(step * 1000000 / kGameStepsPerSecond);
  game::displayFrame();
  const std::uint8_t* before = platform::offscreenFrame();
  const long long owed = frames.repeatsOwed;
  frames.repeatsOwed = 0;
  return before == nullptr || writeRepeated(before, 1 + owed, why);
}

bool finishFrames(Frames& frames, std::string* why) {
  const std::uint8_t* last = platform::finishOffscreenFrames();
  const long long owed = frames.repeatsOwed;
  frames.repeatsOwed = 0;
  return last == nullptr || writeRepeated(last, 1 + owed, why);
}

// The span's turn ends, evenly spread, its first and last among them, for
// the palette; the match is put back at the first.
bool drawPaletteSamples(const FilmSpan& span, std::string* why) {
  const long long turns = span.lastTurn - span.firstTurn;
  const long long samples = std::min(turns + 1, kPaletteSamples);
  Frames frames;
  for (long long i = 0; i < samples; ++i) {
    const long long turn = span.firstTurn + (samples > 1 ? i * turns / (samples - 1) : 0);
    game::seekToTurn(turn);
    if (!drawFrame(i, frames, why)) return false;
  }
  game::seekToTurn(span.firstTurn);
  return finishFrames(frames, why);
}

// Where the filming is on the match's clock and in the video.
struct Film {
  const RecordOptions& options;
  bool stillHolds = true;  // nothing moves in a hold but the orbiting or gliding camera
  long long step = 0;      // the steps played so far
  long long frame = 0;     // the video frames taken so far
  bool holdDrawn = false;  // the current hold has had a frame drawn
  Frames frames;
};

// Plays the next step, drawing it when a video frame shows it; in a hold
// the frame drawn first is repeated where nothing moves.
bool takeStep(Film& f, bool inHold, std::string* why) {
  const int fps = f.options.fps;
  const bool shown = f.frame * kGameStepsPerSecond / fps == f.step;
  bool ok = true;
  if (!shown) {
    if (!inHold) {
      game::runFrameLogic();
      game::followShownMatch();
    }
  } else if (inHold && f.stillHolds && f.holdDrawn) {
    ++f.frames.repeatsOwed;
  } else {
    ok = drawFrame(f.step, f.frames, why);
    f.holdDrawn = inHold;
  }
  if (shown) {
    ++f.frame;
    // Above 60 frames a second some steps show in two frames.
    while (f.frame * kGameStepsPerSecond / fps == f.step) {
      ++f.frame;
      ++f.frames.repeatsOwed;
    }
  }
  ++f.step;
  return ok;
}

}  // namespace

FilmSpan spanOf(const RecordOptions& o, long long lastTurn) {
  FilmSpan span;
  span.firstTurn = o.fromTurn;
  span.lastTurn = lastTurn;
  span.holdSteps = stepsOf(o.pauseMs);
  const bool won = game::finalTurn() != 0 && lastTurn == game::finalTurn();
  span.finalHoldSteps = won ? stepsOf(kFinalHoldMs) : span.holdSteps;
  return span;
}

bool spanIsEmpty(const FilmSpan& span) {
  return span.lastTurn == span.firstTurn && span.finalHoldSteps == 0;
}

long long framesOfSteps(long long steps, int fps) {
  return (steps * fps + kGameStepsPerSecond - 1) / kGameStepsPerSecond;
}

void endProgressLine() {
  if (!gProgressOpen) return;
  gProgressOpen = false;
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

RecordingResult recordMatch(const RecordOptions& o, const FilmSpan& span, bool (*interrupted)()) {
  RecordingResult result;
  if (o.format == RecordFormat::kPng) {
    Frames frames;
    result.done = drawFrame(0, frames, &result.why) && finishFrames(frames, &result.why);
    result.frames = result.done ? 1 : 0;
    return result;
  }
  if (o.format == RecordFormat::kGif) {
    if (!drawPaletteSamples(span, &result.why) || !endPaletteFrames(interrupted, &result.why)) {
      result.interrupted = interrupted();
      return result;
    }
  }
  Progress progress;
  progress.shown = !o.quiet && isatty(STDERR_FILENO) == 1;
  if (progress.shown) progress.total = countFrames(span, o.fps, interrupted);
  Film film{o, o.view != game::OrbitView && !o.glide, 0, 0, false, Frames{}};
  auto hold = [&](long long steps) {
    film.holdDrawn = false;
    for (long long i = 0; i < steps; ++i) {
      if (!takeStep(film, true, &result.why)) return false;
      if (interrupted()) return !(result.interrupted = true);
    }
    return true;
  };
  long long turn = span.firstTurn;
  bool going = hold(turn == span.lastTurn ? span.finalHoldSteps : span.holdSteps);
  while (going && turn < span.lastTurn) {
    game::pressEnter();
    do {
      going = takeStep(film, false, &result.why);
      if (going && interrupted()) going = !(result.interrupted = true);
      sayProgress(progress, turn, span, film.frame, false);
    } while (going && game::awaitingEnter() == 0);
    if (!going) break;
    ++turn;
    going = hold(turn == span.lastTurn ? span.finalHoldSteps : span.holdSteps);
  }
  if (going) going = finishFrames(film.frames, &result.why);
  result.frames = film.frame;
  result.done = going;
  if (going) sayProgress(progress, turn, span, film.frame, true);
  return result;
}

}  // namespace record
