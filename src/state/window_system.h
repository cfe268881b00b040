// What the game's frame, camera and drawing ask of the window system they
// are shown through: the clock that paces the frames and the wait, the swap
// of a finished frame, the pointer and its cursor, a redraw, and the boxes
// that tell the user of a picture the game cannot use. One header, two
// sides, as a dedicated server links a null renderer: the game links the
// GLUT side (platform/window_glut.cpp), velmora-record the offscreen side
// (platform/window_offscreen.cpp), which draws with no display at all and
// keeps a clock of its own frames.
#pragma once

namespace window_system {

// Milliseconds since the program started, or on the offscreen side on the
// recording's own clock.
int elapsedMs();

// Lets time pass: a sleep, or on the offscreen side a step of its clock.
void pauseFor(long nanoseconds);

// The frame drawn is finished: shown, or taken for the recording.
void swapBuffers();

// The size of the picture being drawn to, as the window system has it now:
// a window can have its new size a frame before the reshape that tells of it.
void drawableSize(int* width, int* height);

// The pointer, put at a place of the window, and its shape.
enum class Cursor { kNone, kArrow, kCrosshair };
void warpPointer(int x, int y);
void setCursor(Cursor cursor);

// Another frame is wanted as soon as may be.
void requestRedisplay();

// A picture the game cannot go without is missing: the user is told, in a
// box titled `title` naming the file in `text`, and the process ends.
[[noreturn]] void endForMissingFile(const char* title, const char* text);

// A picture cannot be decoded: the user is told, and the game goes on; a
// recording, which would not be the game's without it, ends.
void tellOfUnusableFile(const char* title, const char* text);

}  // namespace window_system
