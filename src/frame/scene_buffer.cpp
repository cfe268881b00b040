// The scene buffers' storage, their drawing upside down for a window, and
// their copy into the picture.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/scene_buffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace game {

// Reuses the buffer unchanged when it already exists at this size. Otherwise it gives the same
// renderbuffers new storage and attaches them again, and `remade` reports that their contents are
// gone.
bool sizeSceneBuffer(SceneBuffer& b, int width, int height, bool* remade) {
  *remade = false;
  // The size matches, so `remade` stays false and nothing is touched. Completeness was already
  // checked when the storage was made.
  if (b.framebuffer != 0 && b.width == width && b.height == height) return true;
  *remade = true;
  b.width = width;
  b.height = height;
  // Names are made only on the first sizing; later resizes give new storage to the same two
  // renderbuffers.
  if (b.framebuffer == 0) {
    glGenFramebuffers(1, &b.framebuffer);
    glGenRenderbuffers(2, b.renderbuffers);
  }
  GLint drawing = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
  glBindRenderbuffer(GL_RENDERBUFFER, b.renderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, b.renderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            b.renderbuffers[0]);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            b.renderbuffers[1]);
  const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
  return complete;
}

void beginSceneBufferDrawing(const SceneBuffer& b, const SceneKey& key, bool upsideDown) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.framebuffer);
  if (!upsideDown) return;
  const int* vp = key.viewport;
  // The viewport's y is mirrored within the drawable. For a drawable 600 high and a viewport at y
  // 40 of height 500, it starts at 600 - 40 - 500 = 60.
  glViewport(vp[0], key.drawableHeight - vp[1] - vp[3], vp[2], vp[3]);
  // With the clip origin at the upper left, rows are stored top to bottom, as the window's own
  // framebuffer rasterizes them.
  glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void endSceneBufferDrawing(const SceneKey& key, bool upsideDown) {
  if (!upsideDown) return;
  // The lower-left origin and the key's unmirrored viewport are restored; the framebuffer binding
  // is left as it is.
  glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  const int* vp = key.viewport;
  glViewport(vp[0], vp[1], vp[2], vp[3]);
}

ScreenBox sceneBufferBox(const ScreenBox& box, int height, bool upsideDown) {
  if (!upsideDown) return box;
  // The box is mirrored vertically. At height 600, rows 40..540 become 60..560.
  return {box.x0, height - box.y1, box.x1, height - box.y0};
}

void copySceneBuffer(const SceneBuffer& b, const SceneKey& key, bool upsideDown,
                     unsigned int target, unsigned int reading) {
  const int* vp = key.viewport;
  // The viewport as a box in window rows counted from the bottom.
  const ScreenBox shown{vp[0], vp[1], vp[0] + vp[2], vp[1] + vp[3]};
  const ScreenBox kept = sceneBufferBox(shown, key.drawableHeight, upsideDown);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // The destination rows below are swapped when upside down, so the blit turns the stored picture
  // back over.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, b.framebuffer);
  // Turned over, the copy runs from the buffer's top row to its bottom.
  glBlitFramebuffer(kept.x0, kept.y0, kept.x1, kept.y1, shown.x0, upsideDown ? shown.y1 : shown.y0,
                    shown.x1, upsideDown ? shown.y0 : shown.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Only the read binding is restored; `target` stays bound for drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
}

}  // namespace game
