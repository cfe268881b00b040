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

// Frames come out one swap late: the swap that ends a frame reads back the
// frame before it (drawn in a second framebuffer), while the rasterizer's
// threads finish the new one. After a swap, the frame it read back, or null
// after the first: width * height RGBA pixels, the bottom row first.
const std::uint8_t* offscreenFrame();

// Reads back the last frame drawn, which no swap has read; null if none.
const std::uint8_t* finishOffscreenFrames();

}  // namespace platform
