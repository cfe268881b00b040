// The game's OpenGL calls handed to a thread of the driver's own.
#pragma once

namespace platform {

// Asks Mesa to run the game's OpenGL calls on a thread of its own (its
// "glthread"), where the driver offers one; to be called before the first
// Xlib call and before any OpenGL context exists. The scene pass then
// returns once its calls are queued, and the driver's front end (vertices,
// set-up, binning) works through them while the frame waits out its delay,
// so on a software renderer a frame lasts its delay and little more. The
// calls, their order and so the pixels are the same. A value of
// mesa_glthread already in the environment is kept: mesa_glthread=false
// turns it off.
void runGlCallsOnTheirOwnThread();

}  // namespace platform
