// The camera set-ups on OpenGL, for the game and for velmora-record alike:
// a set-up's pose for the board in play, the extra light of the top view,
// the field of view back at 45 degrees in every set-up but the free one; and
// the orbit, which circles the board once a minute by the window system's
// clock. What a set-up does to the pointer and the keys held is the input's.
#pragma once

#include "state/game_state.h"

namespace game {

// Puts the camera in the set-up, the orbit at its start.
void setViewPreset(ViewMode view);

// Once a frame, before anything is drawn: in the orbit, the camera moves on
// to where the clock has taken it and its view is loaded. Nothing in the
// other set-ups.
void orbitStep();

}  // namespace game
