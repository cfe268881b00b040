// Drawing with no display at all: an OpenGL compatibility context on Mesa
// through EGL's surfaceless platform, drawing into a framebuffer of its own
// with 8-bit red, green, blue and alpha and a depth buffer, and no stencil
// buffer, as the game's window has none. With it the window system's
// offscreen side (window_offscreen.cpp) stands in for the window: its clock
// is the caller's, and each swap takes the frame for the caller to read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Makes the context current, drawing into a framebuffer of width x height.
// False, with what is missing said in `why`, when it cannot be had.
bool openOffscreen(int width, int height, std::string* why);
void closeOffscreen();

// The time window_system::elapsedMs() tells from now on; pauses move it on.
void setOffscreenClock(long long microseconds);

// The frame the last swap took: width * height RGBA pixels, the bottom row
// first; and the swaps so far.
const std::uint8_t* offscreenFrame();
long long offscreenSwaps();

}  // namespace platform
