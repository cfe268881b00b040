// The timeline strip drawn in the overlay's plane (frame/strip_layout.h):
// each side's pieces alive turn by turn, the turns where pieces were taken,
// the winning turn, the turn on screen and the turn under the pointer.
#pragma once

#include "frame/strip_layout.h"

namespace game {

// In the overlay's state (frame/overlay.h), the font current; nothing while
// the strip is hidden. It is drawn in its own projection, which the scene's
// takes back after it. What stays from turn to turn is kept in a display
// list, rebuilt when a turn is computed or another match is set up.
void drawTimelineStrip();

// The picture in the window as the last reshape left it.
PictureInWindow currentPicture();

// The turn under a pixel of the window now, -1 off the strip: what a click
// there seeks to, and what the pointer there shows.
long long stripTurnAtPixel(int x, int y);

}  // namespace game
