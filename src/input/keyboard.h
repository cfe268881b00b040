// The GLUT keyboard callbacks: ordinary keys act on press, the function keys
// F1, F2 and F5 on release, the arrows hold while pressed; a held key's
// repeats do nothing. The camera
// set-ups chosen with 1, 2 and 3 (and with Enter on the entry screen) live
// here too.
#pragma once

#include "state/game_state.h"

namespace input {

void onKeyboard(unsigned char key, int x, int y);
void onKeyboardUp(unsigned char key, int x, int y);
// What a press of an ordinary key does, whoever presses it: the watch's
// Enter comes here, past the record of the keys held, which is the user's.
void actOnKey(unsigned char key);
void onSpecialDown(int key, int x, int y);
void onSpecialUp(int key, int x, int y);

// Esc, and the window's close button (or the window manager's request to
// close it): ends the process, with status 1 when the trace could not be
// written whole, else 0. Called again while the process ends (as the close
// callback of the window being destroyed), it does nothing.
void quit();

// Puts the camera in a set-up: its pose for the current board, the extra
// light, the pointer and the projection.
void applyViewPreset(game::ViewMode view);

}  // namespace input
