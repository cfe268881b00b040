// The window system's offscreen side (state/window_system.h), for
// velmora-record: the context and framebuffer of offscreen.h, a clock that
// moves only as the caller and the frames' waits move it, swaps that read
// the frame back, no pointer, and a picture that cannot be used the end of
// the recording, said in one line on stderr: a film without it would not be
// the game's.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "state/window_system.h"

namespace platform {

namespace {

// Two framebuffers, drawn in turn: while the rasterizer's threads finish
// one frame, this thread reads back the frame before it and goes on with
// the next, so that neither waits for the other.
struct Offscreen {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffers[2] = {};
  GLuint renderbuffers[4] = {};  // the colour and depth of each
  int drawing = 0;               // the framebuffer the next frame goes to
  bool pending = false;          // the other one holds a frame not yet read back
  int width = 0;
  int height = 0;
  long long clockUs = 0;
  std::vector<std::uint8_t> frame;
  bool frameRead = false;  // the last swap read a frame back
};

Offscreen gOffscreen;

// The first configuration Mesa offers has 10-bit colour channels; the game's
// pictures are drawn in 8 bits, so exactly 8 is asked for.
bool chooseConfig(EGLDisplay display, EGLConfig* chosen) {
  // No window: a configuration of any surface type will do (asking for none
  // would mean windows, which this platform has not).
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_DONT_CARE,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count == 0) return false;
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglChooseConfig(display, wanted, configs.data(), count, &count);
  for (EGLConfig config : configs) {
    EGLint bits[4] = {};
    const EGLint names[4] = {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) eglGetConfigAttrib(display, config, names[i], &bits[i]);
    if (bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 8) {
      *chosen = config;
      return true;
    }
  }
  return false;
}

void readBack(int framebuffer) {
  Offscreen& o = gOffscreen;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, o.framebuffers[framebuffer]);
  glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, o.frame.data());
}

bool fail(std::string* why, const char* what) {
  *why = what;
  closeOffscreen();
  return false;
}

}  // namespace

bool openOffscreen(int width, int height, std::string* why) {
  Offscreen& o = gOffscreen;
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    return fail(why, "EGL has no eglGetPlatformDisplayEXT (libegl-mesa0 is needed)");
  }
  o.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (o.display == EGL_NO_DISPLAY || !eglInitialize(o.display, nullptr, nullptr)) {
    o.display = EGL_NO_DISPLAY;
    return fail(why, "EGL has no surfaceless platform (Mesa's libegl-mesa0 is needed)");
  }
  EGLConfig config = nullptr;
  if (!eglBindAPI(EGL_OPENGL_API) || !chooseConfig(o.display, &config)) {
    return fail(why, "EGL offers no OpenGL with 8-bit colour (Mesa's libgl1-mesa-dri is needed)");
  }
  o.context = eglCreateContext(o.display, config, EGL_NO_CONTEXT, nullptr);
  if (o.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(o.display, EGL_NO_SURFACE, EGL_NO_SURFACE, o.context)) {
    return fail(why, "EGL could not make an OpenGL context without a surface");
  }
  // Renderbuffers, not textures: they leave the texture names to the game,
  // which makes its own in the same order as in its window.
  glGenFramebuffers(2, o.framebuffers);
  glGenRenderbuffers(4, o.renderbuffers);
  for (int i = 0; i < 2; ++i) {
    glBindRenderbuffer(GL_RENDERBUFFER, o.renderbuffers[2 * i]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, o.renderbuffers[2 * i + 1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffers[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              o.renderbuffers[2 * i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              o.renderbuffers[2 * i + 1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      return fail(why, "OpenGL could not make a framebuffer of that size");
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffers[0]);
  o.width = width;
  o.height = height;
  o.frame.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return true;
}

void closeOffscreen() {
  Offscreen& o = gOffscreen;
  if (o.display != EGL_NO_DISPLAY) {
    eglMakeCurrent(o.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (o.context != EGL_NO_CONTEXT) eglDestroyContext(o.display, o.context);
    eglTerminate(o.display);
  }
  o = Offscreen{};
}

void setOffscreenClock(long long microseconds) { gOffscreen.clockUs = microseconds; }

const std::uint8_t* offscreenFrame() {
  return gOffscreen.frameRead ? gOffscreen.frame.data() : nullptr;
}

const std::uint8_t* finishOffscreenFrames() {
  Offscreen& o = gOffscreen;
  if (!o.pending) return nullptr;
  readBack(1 - o.drawing);
  o.pending = false;
  return o.frame.data();
}

}  // namespace platform

namespace window_system {

int elapsedMs() { return static_cast<int>(platform::gOffscreen.clockUs / 1000); }

void pauseFor(long nanoseconds) { platform::gOffscreen.clockUs += nanoseconds / 1000; }

// The frame just drawn goes to the rasterizer; the one before it, which it
// has had a frame's time to finish, is read back; the next is drawn in the
// framebuffer that one leaves free.
void swapBuffers() {
  platform::Offscreen& o = platform::gOffscreen;
  glFlush();
  o.frameRead = o.pending;
  if (o.pending) platform::readBack(1 - o.drawing);
  o.drawing = 1 - o.drawing;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, o.framebuffers[o.drawing]);
  o.pending = true;
}

void drawableSize(int* width, int* height) {
  *width = platform::gOffscreen.width;
  *height = platform::gOffscreen.height;
}

void warpPointer(int, int) {}

void setCursor(Cursor) {}

void requestRedisplay() {}

void endForMissingFile(const char*, const char* text) {
  const int error = errno;
  std::fprintf(stderr, "%s: cannot read %s: %s\n", program_invocation_short_name, text,
               std::strerror(error != 0 ? error : ENOENT));
  std::exit(1);
}

// `text` is the reason, then the file's name on a line of its own.
void tellOfUnusableFile(const char*, const char* text) {
  const std::string said = text;
  const std::size_t split = said.rfind('\n');
  if (split == std::string::npos) {
    std::fprintf(stderr, "%s: cannot use a picture: %s\n", program_invocation_short_name, text);
  } else {
    std::fprintf(stderr, "%s: cannot use %s: %s\n", program_invocation_short_name,
                 said.substr(split + 1).c_str(), said.substr(0, split).c_str());
  }
  std::exit(1);
}

}  // namespace window_system
