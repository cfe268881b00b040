// The game's OpenGL calls handed to a thread of the driver's own.
#include "platform/gl_thread.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {

namespace {

// The variables the request set, to be taken back.
bool gSetThread = false;
bool gSetQuiet = false;

bool setIfUnset(const char* name, const char* value) {
  if (std::getenv(name) != nullptr) return false;
  return setenv(name, value, 0) == 0;
}

}  // namespace

void askForTheDriversGlThread() {
  // That thread presents the frames on the game's own display connection,
  // which the game's thread reads its events from: Xlib must lock it.
  XInitThreads();
  gSetThread = setIfUnset("mesa_glthread", "true");
  // Mesa says on standard error that an option came from the environment,
  // unless it is asked to be silent.
  gSetQuiet = gSetThread && setIfUnset("MESA_DEBUG", "silent");
}

void takeBackTheGlThreadRequest() {
  if (gSetThread) unsetenv("mesa_glthread");
  if (gSetQuiet) unsetenv("MESA_DEBUG");
  gSetThread = gSetQuiet = false;
}

}  // namespace platform
