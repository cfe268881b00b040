// The backdrop's buffer and its key, and the reach of the scene along the
// view.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/backdrop_layer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "frame/scene_buffer.h"
#include "frame/scene_pass.h"

namespace game {

namespace {

// The scene's reach beyond the tiles' centres (the rim's outer faces lie 24
// units out), above the floor (the rim's top at 16.2, a piece's at 9.35) and,
// mirrored, below it; and the margin kept from the backdrop, worth a great
// many steps of a 24-bit depth buffer at that distance.
constexpr double kSceneReach = 32;
constexpr double kSceneHeight = 24;
constexpr double kBackdropMargin = 50;

struct Layer {
  SceneBuffer buffer;
  bool valid = false;
  double projection[16] = {};
  int viewport[4] = {};
  int piecesShown = 0;
  bool upsideDown = false;
};

Layer gLayer;

bool layerHolds(const Layer& l, const SceneKey& key, bool upsideDown) {
  return l.valid && l.upsideDown == upsideDown && l.piecesShown == key.piecesShown &&
         std::memcmp(l.projection, key.projection, sizeof l.projection) == 0 &&
         std::memcmp(l.viewport, key.viewport, sizeof l.viewport) == 0;
}

}  // namespace

bool sceneBeforeBackdrop(const SceneKey& key, int columns, int rows) {
  const double low[3] = {-kSceneReach, -kSceneHeight, -kSceneReach};
  const double high[3] = {16.0 * columns + kSceneReach, kSceneHeight, 16.0 * rows + kSceneReach};
  const double* m = key.modelview;
  double farthest = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) ? high[0] : low[0];
    const double y = (corner & 2) ? high[1] : low[1];
    const double z = (corner & 4) ? high[2] : low[2];
    // The eye looks along -z: a point's distance along the view is -z.
    farthest = std::max(farthest, -(m[2] * x + m[6] * y + m[10] * z + m[14]));
  }
  return farthest < kBackdropDistance - kBackdropMargin;
}

bool layBackdrop(const SceneKey& key, bool upsideDown) {
  Layer& l = gLayer;
  GLint target = 0;
  GLint reading = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  bool remade = false;
  if (!sizeSceneBuffer(l.buffer, key.drawableWidth, key.drawableHeight, &remade)) {
    l.valid = false;
    return false;
  }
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
  copySceneBuffer(l.buffer, key, upsideDown, static_cast<GLuint>(target),
                  static_cast<GLuint>(reading));
  return true;
}

}  // namespace game
