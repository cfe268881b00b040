// The frames of a recording, in order: the hold on the first moment, then
// for each turn the frames that play it and the hold on its end, the last
// hold longer when the match is won there. Before any is drawn the turns are
// played once with nothing drawn, at the recording's speed, to count them,
// so that the progress line knows the whole.
#include "app/recording.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "app/video_file.h"
#include "frame/display_frame.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "platform/offscreen.h"
#include "state/game_state.h"

namespace app {

namespace {

constexpr int kFinalHoldMs = 3000;  // on "FINAL !!!"
constexpr int kProgressEveryMs = 250;

using Clock = std::chrono::steady_clock;

struct Plan {
  long long firstTurn = 0;
  long long lastTurn = 0;
  long long holdFrames = 0;
  long long finalHoldFrames = 0;
  long long frames = 0;  // all of them
};

long long framesOf(int ms, int fps) { return (static_cast<long long>(ms) * fps + 500) / 1000; }

// The frames each turn takes at the recording's speed, counted by playing
// the turns with nothing drawn; the match is put back where it was.
Plan planRecording(const RecordOptions& o, long long lastTurn) {
  Plan plan;
  plan.firstTurn = o.fromTurn;
  plan.lastTurn = lastTurn;
  plan.holdFrames = framesOf(o.pauseMs, o.fps);
  const bool won = game::finalTurn() != 0 && lastTurn == game::finalTurn();
  plan.finalHoldFrames = won ? framesOf(kFinalHoldMs, o.fps) : plan.holdFrames;
  for (long long turn = plan.firstTurn; turn < lastTurn; ++turn) {
    game::pressEnter();
    do {
      game::runFrameLogic();
      ++plan.frames;
    } while (game::awaitingEnter() == 0);
  }
  game::seekToTurn(plan.firstTurn);
  plan.frames += plan.holdFrames * (lastTurn - plan.firstTurn) + plan.finalHoldFrames;
  return plan;
}

struct Progress {
  bool shown = false;  // on a terminal, and not --quiet
  Clock::time_point start = Clock::now();
  Clock::time_point said;
  long long total = 0;
};

void sayProgress(Progress& p, long long turn, const Plan& plan, long long frames, bool last) {
  if (!p.shown) return;
  const Clock::time_point now = Clock::now();
  if (!last && now - p.said < std::chrono::milliseconds(kProgressEveryMs)) return;
  p.said = now;
  const double spent = std::chrono::duration<double>(now - p.start).count();
  const long long left =
      frames > 0 ? static_cast<long long>(spent * (p.total - frames) / frames + 0.5) : 0;
  std::fprintf(stderr, "\r\033[Kturn %lld/%lld, frame %lld/%lld, %lld%%, %lld:%02lld left",
               turn - plan.firstTurn, plan.lastTurn - plan.firstTurn, frames, p.total,
               p.total > 0 ? frames * 100 / p.total : 100, left / 60, left % 60);
  if (last) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Frames reach the file one frame late (platform/offscreen.h): a drawn
// frame is written, with the repeats of the hold after it, once the next
// one is drawn or the recording ends.
struct Frames {
  long long repeatsOwed = 0;  // of the frame drawn last, not yet read back
};

bool writeRepeated(const std::uint8_t* rgba, long long times, std::string* why) {
  for (long long i = 0; i < times; ++i) {
    if (!writeVideoFrame(rgba, why)) return false;
  }
  return true;
}

// Draws frame `frame` at its moment of video time.
bool drawFrame(const RecordOptions& o, long long frame, Frames& frames, std::string* why) {
  platform::setOffscreenClock(frame * 1000000 / o.fps);
  game::displayFrame();
  const std::uint8_t* before = platform::offscreenFrame();
  const long long owed = frames.repeatsOwed;
  frames.repeatsOwed = 0;
  return before == nullptr || writeRepeated(before, 1 + owed, why);
}

bool finishFrames(Frames& frames, std::string* why) {
  const std::uint8_t* last = platform::finishOffscreenFrames();
  return last == nullptr || writeRepeated(last, 1 + frames.repeatsOwed, why);
}

}  // namespace

RecordingResult recordMatch(const RecordOptions& o, long long lastTurn, bool (*interrupted)()) {
  RecordingResult result;
  Frames frames;
  if (o.format == RecordFormat::kPng) {
    result.done = drawFrame(o, 0, frames, &result.why) && finishFrames(frames, &result.why);
    result.frames = result.done ? 1 : 0;
    return result;
  }
  const Plan plan = planRecording(o, lastTurn);
  Progress progress;
  progress.shown = !o.quiet && isatty(STDERR_FILENO) == 1;
  progress.total = plan.frames;
  // Nothing moves in a hold but the orbiting camera.
  const bool stillHolds = o.view != game::OrbitView;
  long long frame = 0;
  auto hold = [&](long long count) {
    for (long long i = 0; i < count; ++i, ++frame) {
      if (i == 0 || !stillHolds) {
        if (!drawFrame(o, frame, frames, &result.why)) return false;
      } else {
        ++frames.repeatsOwed;
      }
      if (interrupted()) return !(result.interrupted = true);
    }
    return true;
  };
  long long turn = plan.firstTurn;
  bool going = hold(turn == lastTurn ? plan.finalHoldFrames : plan.holdFrames);
  while (going && turn < lastTurn) {
    game::pressEnter();
    do {
      going = drawFrame(o, frame++, frames, &result.why);
      if (going && interrupted()) going = !(result.interrupted = true);
      sayProgress(progress, turn, plan, frame, false);
    } while (going && game::awaitingEnter() == 0);
    if (!going) break;
    ++turn;
    going = hold(turn == lastTurn ? plan.finalHoldFrames : plan.holdFrames);
  }
  if (going) going = finishFrames(frames, &result.why);
  result.frames = frame;
  result.done = going;
  if (going) sayProgress(progress, turn, plan, frame, true);
  return result;
}

}  // namespace app
