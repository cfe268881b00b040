// The keys held down, by the game's own record of the presses and releases
// it is given, which tells the keyboard's auto-repeat from a person's
// presses: with the repeats sent as presses alone (platform/key_repeat.h), a
// repeat is a press of the key held and pressed last, since the keyboard
// repeats that key only. No window system here.
#pragma once

namespace input {

// Ordinary keys are their character; special keys GLUT's code plus this.
constexpr int kSpecialKey = 256;

struct HeldKeys {
  bool held[2 * kSpecialKey] = {};
  int pressedLast = -1;
};

// Records a press; false when it is a repeat of the key held.
bool pressIsNew(HeldKeys& keys, int key);
void recordRelease(HeldKeys& keys, int key);

}  // namespace input
