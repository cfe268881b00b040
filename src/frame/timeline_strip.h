// The timeline strip drawn in the overlay's plane (frame/strip_layout.h):
// each side's pieces alive turn by turn, the turns where pieces were taken,
// the winning turn, the turn on screen and the turn under the pointer.
#pragma once

namespace game {

// In the overlay's state (frame/overlay.h), the font current; nothing while
// the strip is hidden. What stays from turn to turn is kept in a display
// list, rebuilt when a turn is computed or another match is set up.
void drawTimelineStrip();

}  // namespace game
