// The record of the keys held. A key is named by the character GLUT reads
// with the modifiers of the moment, so a modifier pressed or let go while a
// key is down can give its release another name than its press: that press
// then stays on the record, and only the rule that a repeat is of the key
// pressed last keeps it from swallowing the key's next real press.
#include "input/held_keys.h"

namespace input {

namespace {

bool named(int key) { return key >= 0 && key < 2 * kSpecialKey; }

}  // namespace

bool pressIsNew(HeldKeys& keys, int key) {
  if (!named(key)) return true;
  const bool repeat = keys.held[key] && keys.pressedLast == key;
  keys.held[key] = true;
  keys.pressedLast = key;
  return !repeat;
}

void recordRelease(HeldKeys& keys, int key) {
  if (!named(key)) return;
  // A release of a key not held is that of a press recorded under another
  // name, perhaps the key pressed last: its next press is a new one.
  if (!keys.held[key]) keys.pressedLast = -1;
  keys.held[key] = false;
}

}  // namespace input
