// The keyboard's record of the keys held, fed the presses and releases GLUT
// gives with the repeats sent as presses alone: a held key acts once, and no
// tap is lost, however late a release is read or whatever name it comes under.
#include "input/held_keys.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

using input::HeldKeys;
using input::kSpecialKey;
using input::pressIsNew;
using input::recordRelease;

constexpr int kPageDown = kSpecialKey + GLUT_KEY_PAGE_DOWN;
constexpr int kShift = kSpecialKey + GLUT_KEY_SHIFT_L;

TEST(HeldKeys, AHeldKeyActsOnceAndEveryTapCounts) {
  HeldKeys keys;
  EXPECT_TRUE(pressIsNew(keys, kPageDown));
  EXPECT_FALSE(pressIsNew(keys, kPageDown));
  EXPECT_FALSE(pressIsNew(keys, kPageDown));
  recordRelease(keys, kPageDown);
  for (int tap = 0; tap < 3; ++tap) {
    EXPECT_TRUE(pressIsNew(keys, kPageDown)) << tap;
    recordRelease(keys, kPageDown);
  }
  // GLUT's codes of special keys overlap the characters: 'h' is not PageDown.
  EXPECT_TRUE(pressIsNew(keys, kPageDown));
  EXPECT_TRUE(pressIsNew(keys, 'h'));
  // The keyboard repeats the key pressed last; the one held before it is
  // still down, and its release is a release.
  EXPECT_FALSE(pressIsNew(keys, 'h'));
  recordRelease(keys, kPageDown);
  recordRelease(keys, 'h');
  EXPECT_TRUE(pressIsNew(keys, kPageDown));
}

TEST(HeldKeys, AKeyReleasedUnderAnotherNameIsPressedAgain) {
  HeldKeys keys;
  // Shift and = give +; Shift let go first, the key's release is an =.
  EXPECT_TRUE(pressIsNew(keys, kShift));
  EXPECT_TRUE(pressIsNew(keys, '+'));
  recordRelease(keys, kShift);
  recordRelease(keys, '=');
  EXPECT_TRUE(pressIsNew(keys, kShift));
  EXPECT_TRUE(pressIsNew(keys, '+'));
  recordRelease(keys, '+');
  recordRelease(keys, kShift);
  // A modifier GLUT does not report (AltGr) pressed while 3 is held: the
  // release is a #, and the next 3 is still a press.
  EXPECT_TRUE(pressIsNew(keys, '3'));
  recordRelease(keys, '#');
  EXPECT_TRUE(pressIsNew(keys, '3'));
}

}  // namespace
