// A held key's repeats told apart from a person's presses. X sends the
// repeats as a release and a press each; freeglut, when told to drop them,
// takes a release for a repeat if the server holds the key down at the
// moment the release is read, so a release read late, once the next real
// press of the key has reached the server, is dropped with that press. Asked
// here, the server sends the repeats as presses alone, with no release
// between them, and the game tells them from new presses by its own record
// (input/held_keys.h).
#pragma once

namespace platform {

// Asks the X server of the current GLUT window to send a held key's repeats
// as presses alone, for as long as this process is connected; false where it
// cannot (no XKB), and freeglut must then drop the repeats itself.
bool sendRepeatsAsPressesAlone();

}  // namespace platform
