// The game's OpenGL calls handed to a thread of the driver's own.
#pragma once

namespace platform {

// Asks Mesa to run the game's OpenGL calls on a thread of its own (its
// "glthread"), where the driver offers one; to be called before the first
// Xlib call. The scene pass then returns once its calls are queued, and the
// driver's front end (vertices, set-up, binning) works through them while the
// frame waits out its delay, so on a software renderer a frame lasts its
// delay and little more. The calls, their order and so the pixels are the
// same. A value of mesa_glthread already in the environment is kept:
// mesa_glthread=false turns it off.
void askForTheDriversGlThread();

// Once the window is open, and with it the driver's screen, which read the
// request: takes back what the request put in the environment, so that the
// programs the game starts do not inherit it.
void takeBackTheGlThreadRequest();

}  // namespace platform
