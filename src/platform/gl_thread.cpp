// The game's OpenGL calls handed to a thread of the driver's own.
#include "platform/gl_thread.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {

void runGlCallsOnTheirOwnThread() {
  // That thread presents the frames on the game's own display connection,
  // which the game's thread reads its events from: Xlib must lock it.
  XInitThreads();
  setenv("mesa_glthread", "true", 0);
}

}  // namespace platform
