// The repeats as presses alone, on XKB, for freeglut's connection: the
// setting belongs to the client that asks, so it must be freeglut's own.
#include "platform/key_repeat.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>

namespace platform {

bool sendRepeatsAsPressesAlone() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return false;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  return supported == True;
}

}  // namespace platform
