// The camera set-ups on OpenGL, for the game and for velmora-record alike:
// a set-up's pose for the board in play, the extra light of the top view,
// the field of view back at 45 degrees in every set-up but the free one; and
// the orbit, which circles the board once a minute by the window system's
// clock; and the glide tour of velmora-record's films, the free camera
// gliding as the arrow keys glide it. What a set-up does to the pointer and
// the keys held is the input's.
#pragma once

#include "state/game_state.h"

namespace game {

// Puts the camera in the set-up, the orbit at its start.
void setViewPreset(ViewMode view);

// The glide tour: in the free view, by the window system's clock, the arrow
// keys held in turn a second each, Up, Left, Down and Right, round and round
// from the moment it is turned on.
void setGlideTour(bool on);

// Once a frame, before anything is drawn: in the orbit, the camera moves on
// to where the clock has taken it and its view is loaded; on the glide tour,
// the arrow of the moment is held and the others let go. Nothing in the
// other set-ups.
void viewStep();

}  // namespace game
