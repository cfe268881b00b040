// The timeline strip's geometry from the match's timeline.
#include "frame/strip_layout.h"

#include <algorithm>
#include <cmath>

#include "match/match_control.h"
#include "match/match_timeline.h"
#include "match/match_trace.h"
#include "match/turn_driver.h"
#include "state/game_state.h"

namespace game {

namespace {

// The strip's plane lies at this depth; at its field of view it shows y
// within 29 of the centre.
constexpr float kPlaneDepth = 70;
constexpr float kPi = 3.14159265358979f;

// Set only by setPointerPlace, and read by pointerPlace and hoveredTurn.
PointerPlace gPointer;

}  // namespace

// The prompt between turns ends at y = -27.98, the picture at -29.0: the
// strip and its backing (kStripMargin) fit between them.
const StripPlace kStrip = {-37.6f, 37.6f, -28.2f, -28.86f, -70};

// All three must hold: the info line flag equals 1, the phase is not node entry, and a match is
// set up.
bool stripShown() {
  return infoLineShown() == 1 && gamePhase() != NodeEntry && matchIsSetUp() == 1;
}

// A finalTurn of 0 or less means no win is known yet, so the span is the look-ahead's
// turnsComputed.
long long stripSpan() {
  const long long won = finalTurn();
  return won > 0 ? won : turnsComputed();
}

// Linear across the strip. With span 40, turn 10 gives -37.6 + 75.2 × 10/40 = -18.8. An empty span
// puts every turn at the left edge.
float stripTurnX(long long turn, long long span) {
  if (span <= 0) return kStrip.left;
  return kStrip.left +
         (kStrip.right - kStrip.left) * static_cast<float>(turn) / static_cast<float>(span);
}

long long stripTurnAt(float x, long long span) {
  if (span <= 0) return 0;
  // The inverse of stripTurnX. x = -18.8 with span 40 gives 18.8 / 75.2 × 40 = 10. Rounding then
  // clamping maps points in the margin to turn 0 or span.
  const float at = (x - kStrip.left) / (kStrip.right - kStrip.left) * static_cast<float>(span);
  return std::clamp(static_cast<long long>(std::lround(at)), 0LL, span);
}

float stripCountY(int alive, int floor, int full) {
  // Equal floor and full would divide by zero, so every count sits at the bottom.
  if (full <= floor) return kStrip.bottom;
  // With full 20, floor 14 and alive 17, the count sits halfway: -28.86 + 0.66 × 0.5 = -28.53.
  return kStrip.bottom + (kStrip.top - kStrip.bottom) * static_cast<float>(alive - floor) /
                             static_cast<float>(full - floor);
}

std::vector<StripTurn> stripTurns() {
  std::vector<StripTurn> turns;
  if (matchIsSetUp() == 0) return turns;
  const long long span = stripSpan();
  const TurnTally& start = turnTally(0);
  // The top of the scale is the larger side's count at the set-up.
  const int full = std::max(start.piramides, start.esferas);
  int fewest = full;
  for (long long turn = 1; turn <= span; ++turn) {
    const TurnTally& t = turnTally(turn);
    fewest = std::min(fewest, std::min(t.piramides, t.esferas));
  }
  // Example: if the fewest alive on either side is 15, the floor is 14. The floor never goes below
  // 0.
  const int floor = std::max(0, fewest - 1);
  // Turns 0 through span inclusive, so span + 1 entries.
  turns.reserve(static_cast<std::size_t>(span + 1));
  for (long long turn = 0; turn <= span; ++turn) {
    const TurnTally& t = turnTally(turn);
    StripTurn s;
    s.turn = turn;
    s.side = t.side;
    s.piramides = t.piramides;
    s.esferas = t.esferas;
    s.taken = t.taken;
    s.x = stripTurnX(turn, span);
    s.piramidesY = stripCountY(t.piramides, floor, full);
    s.esferasY = stripCountY(t.esferas, floor, full);
    turns.push_back(s);
  }
  return turns;
}

PictureInWindow pictureOfViewport(int x, int y, int width, int height, int windowHeight) {
  // Flips rows to count from the top. In a window 600 high, a viewport at y 40 of height 500
  // starts 60 rows down.
  return {x, windowHeight - y - height, width, height};
}

bool stripPointAt(int px, int py, const PictureInWindow& picture, float* x, float* y) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  // Adding 0.5 samples the pixel's centre, so u and v lie in 0..1 across the picture.
  const float u = (static_cast<float>(px - picture.x) + 0.5f) / static_cast<float>(picture.width);
  const float v = (static_cast<float>(py - picture.y) + 0.5f) / static_cast<float>(picture.height);
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  // At depth 70 and a 45° field of view, the half height is 70 × tan 22.5° ≈ 29.0. The half width
  // follows the picture's aspect.
  const float halfHeight = kPlaneDepth * std::tan(kStripFieldOfView * kPi / 360.0f);
  const float halfWidth =
      halfHeight * static_cast<float>(picture.width) / static_cast<float>(picture.height);
  *x = (2 * u - 1) * halfWidth;
  *y = (1 - 2 * v) * halfHeight;
  return true;
}

long long stripTurnUnder(int px, int py, const PictureInWindow& picture) {
  if (!stripShown()) return -1;
  float x = 0;
  float y = 0;
  if (!stripPointAt(px, py, picture, &x, &y)) return -1;
  // The hit box includes the backing's margin on all four sides.
  if (x < kStrip.left - kStripMargin || x > kStrip.right + kStripMargin ||
      y > kStrip.top + kStripMargin || y < kStrip.bottom - kStripMargin) {
    return -1;
  }
  return stripTurnAt(x, stripSpan());
}

PointerPlace pointerPlace() { return gPointer; }
void setPointerPlace(const PointerPlace& place) { gPointer = place; }

long long hoveredTurn(const PictureInWindow& picture) {
  // Stays -1 while the pointer is out of the window or the free camera holds it.
  if (!gPointer.inWindow || pointerCaptured == 1) return -1;
  return stripTurnUnder(gPointer.x, gPointer.y, picture);
}

}  // namespace game
