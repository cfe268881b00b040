// The window system's GLUT side (state/window_system.h), for the game: the
// GLUT clock and swap, the pointer on freeglut, and the message boxes over
// the full-screen game.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdlib>
#include <ctime>

#include "platform/box_over_game.h"
#include "state/window_system.h"

namespace window_system {

// Milliseconds since glutInit, as GLUT counts them.
int elapsedMs() { return glutGet(GLUT_ELAPSED_TIME); }

void pauseFor(long nanoseconds) {
  // Splits the count into whole seconds and the rest, as timespec needs nanoseconds under one
  // billion: 1500000000 gives {1, 500000000}. A signal can end the pause early; the time left is
  // not asked for.
  const timespec pause{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
  nanosleep(&pause, nullptr);
}

void swapBuffers() { glutSwapBuffers(); }

// Reports 0 by 0 when no GLX context or drawable is current.
void drawableSize(int* width, int* height) {
  unsigned int w = 0, h = 0;
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != 0) {
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
}

void warpPointer(int x, int y) { glutWarpPointer(x, y); }

void setCursor(Cursor cursor) {
  switch (cursor) {
    case Cursor::kNone:
      glutSetCursor(GLUT_CURSOR_NONE);
      break;
    case Cursor::kArrow:
      glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
      break;
    case Cursor::kCrosshair:
      glutSetCursor(GLUT_CURSOR_CROSSHAIR);
      break;
  }
}

void requestRedisplay() { glutPostRedisplay(); }

// The process ends with status 0 once the box has been closed.
void endForMissingFile(const char* title, const char* text) {
  platform::showBoxLeavingGame(title, text);
  std::exit(0);
}

void tellOfUnusableFile(const char* title, const char* text) {
  platform::showBoxOverGame(title, text);
}

}  // namespace window_system
