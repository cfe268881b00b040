// The backdrop's buffer and its key.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/backdrop_layer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "frame/scene_buffer.h"
#include "frame/scene_pass.h"

namespace game {

namespace {

// What the buffer was last drawn for; `valid` stays false until a first drawing and is cleared
// again when the buffer cannot be sized.
struct Layer {
  SceneBuffer buffer;
  bool valid = false;
  double projection[16] = {};
  int viewport[4] = {};
  int piecesShown = 0;
  bool upsideDown = false;
};

Layer gLayer;

// Projection and viewport are compared byte for byte, so any change in a matrix entry counts as a
// new key.
bool layerHolds(const Layer& l, const SceneKey& key, bool upsideDown) {
  return l.valid && l.upsideDown == upsideDown && l.piecesShown == key.piecesShown &&
         std::memcmp(l.projection, key.projection, sizeof l.projection) == 0 &&
         std::memcmp(l.viewport, key.viewport, sizeof l.viewport) == 0;
}

}  // namespace

bool layBackdrop(const SceneKey& key, bool upsideDown) {
  Layer& l = gLayer;
  GLint target = 0;
  GLint reading = 0;
  // Read before the scene buffer is bound, so that copySceneBuffer can bind the frame's own
  // framebuffers again afterwards.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  bool remade = false;
  if (!sizeSceneBuffer(l.buffer, key.drawableWidth, key.drawableHeight, &remade)) {
    l.valid = false;
    return false;
  }
  // A remade buffer has lost its contents, so it is redrawn even when the key still holds.
  if (remade || !layerHolds(l, key, upsideDown)) {
    beginSceneBufferDrawing(l.buffer, key, upsideDown);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackdropAlone();
    endSceneBufferDrawing(key, upsideDown);
    std::memcpy(l.projection, key.projection, sizeof l.projection);
    std::memcpy(l.viewport, key.viewport, sizeof l.viewport);
    l.piecesShown = key.piecesShown;
    l.upsideDown = upsideDown;
    l.valid = true;
  }
  // Runs on every call, whether or not the buffer was just redrawn.
  copySceneBuffer(l.buffer, key, upsideDown, static_cast<GLuint>(target),
                  static_cast<GLuint>(reading));
  return true;
}

}  // namespace game
