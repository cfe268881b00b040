// The timeline strip along the bottom of the picture, without any drawing:
// where it lies in the overlay's plane, which turns it spans, the pieces
// alive on each side after every turn as heights in it, the turns where
// pieces were taken, the winning turn, and which turn lies under a pixel of
// the window and under the pointer. It shows with the info line, over a
// match on screen.
#pragma once

#include <vector>

namespace game {

// The strip's rectangle in the overlay's plane, eye space: below the prompt
// between turns (unzoomed) and inside the picture at any window size, since
// it scales with the picture as the overlay's lines do.
struct StripPlace {
  float left, right, top, bottom, z;
};
extern const StripPlace kStrip;
// The dark backing's margin around it, which a click may hit too.
constexpr float kStripMargin = 0.1f;

// Whether the strip is drawn: the info line is shown and a match is on
// screen.
bool stripShown();

// The last turn the strip spans from turn 0: the match's win once computed,
// else the last turn computed so far by the look-ahead.
long long stripSpan();

// One turn of the strip: the timeline's tally of the turn, and where the
// turn lies (x) and the two sides' counts stand (heights) in the strip.
struct StripTurn {
  long long turn = 0;
  int side = 0;  // armies::Side that played it, 0 for the set-up
  int piramides = 0;
  int esferas = 0;
  int taken = 0;
  float x = 0;
  float piramidesY = 0;
  float esferasY = 0;
};

// Turn 0 to stripSpan(), from the timeline of the match in play; empty
// without a match.
std::vector<StripTurn> stripTurns();

// The strip's x of a turn among turns 0..span; the turn nearest an x,
// clamped to 0..span.
float stripTurnX(long long turn, long long span);
long long stripTurnAt(float x, long long span);

// The strip's y of a count of pieces alive: `full` at the top, `floor` at
// the bottom. The strip's floor is one piece below the fewest alive on
// either side in the turns it spans, so that a few pieces taken show in its
// few pixels of height; its top is the full count.
float stripCountY(int alive, int floor, int full);

// The strip is drawn and picked at the field of view the camera starts
// with, in a projection of its own (camera/projection.h): the free camera's
// zoom, which scales the overlay's lines, leaves it where it is.
constexpr float kStripFieldOfView = 45;

// The picture in the window, in window pixels from the top-left corner, as
// the pointer's are.
struct PictureInWindow {
  int x, y, width, height;
};

// The picture of a viewport (camera::letterbox's, its rows counted from the
// bottom as OpenGL counts them) in a window of this height. Where the
// window's extra height is odd, the bar above the picture is a row taller
// than the one below.
PictureInWindow pictureOfViewport(int x, int y, int width, int height, int windowHeight);

// The point of the strip's plane seen at a window pixel; false outside the
// picture.
bool stripPointAt(int px, int py, const PictureInWindow& picture, float* x, float* y);

// The turn under a window pixel, or -1 when the strip is not shown or the
// pixel is not on it.
long long stripTurnUnder(int px, int py, const PictureInWindow& picture);

// Where the pointer is, as the window's last motion, click or crossing told.
// The turn it hovers over is worked out from it whenever it is shown, so
// that a pointer held still follows the strip as the match's span, the
// window or the strip itself change under it.
struct PointerPlace {
  bool inWindow = false;
  int x = 0;
  int y = 0;
};
PointerPlace pointerPlace();
void setPointerPlace(const PointerPlace& place);

// The turn under the pointer, shown as a number: the one a click there
// seeks to; -1 when the pointer is off the strip, out of the window or
// captured by the free camera.
long long hoveredTurn(const PictureInWindow& picture);

}  // namespace game
