// How the game is shown, set once at start-up, and whether it is shown at
// all.
#include "state/screen.h"

#include "state/frontend.h"

namespace game {

namespace {

int gPlayingInWindow = 0;

}  // namespace

int playingInWindow() { return gPlayingInWindow; }
void setPlayingInWindow(int value) { gPlayingInWindow = value; }

}  // namespace game

namespace frontend {

namespace {

int gFollows = 1;

}  // namespace

int frontEndFollows() { return gFollows; }
void setFrontEndFollows(int value) { gFollows = value; }

}  // namespace frontend
