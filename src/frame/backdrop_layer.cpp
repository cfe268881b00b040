// The backdrop's texture, its key, and where each pixel finds its texel.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/backdrop_layer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "frame/scene_buffer.h"
#include "frame/scene_pass.h"

namespace game {

namespace {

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

// The backdrop's square in the eye's space: texture coordinate s runs from
// x = 600 at 0 to -600 at 1 (the picture mirrored left to right), t from
// y = -600 at 0 to 600 at 1, all of it at z = -1000.
constexpr double kHalfSide = 600;

// A point of the square, by its texture coordinates, in the texture's.
void texelAt(const SceneKey& key, bool upsideDown, double s, double t, double* u, double* v) {
  const double x = kHalfSide - 2 * kHalfSide * s;
  const double y = -kHalfSide + 2 * kHalfSide * t;
  const double z = -kBackdropDistance;
  const double* p = key.projection;
  const double w = p[3] * x + p[7] * y + p[11] * z + p[15];
  const double ndcX = (p[0] * x + p[4] * y + p[8] * z + p[12]) / w;
  const double ndcY = (p[1] * x + p[5] * y + p[9] * z + p[13]) / w;
  const int* vp = key.viewport;
  const double windowX = vp[0] + (ndcX + 1) / 2 * vp[2];
  const double windowY = vp[1] + (ndcY + 1) / 2 * vp[3];
  *u = windowX / key.drawableWidth;
  // Drawn upside down, window row y is kept in the texture's row H - 1 - y.
  *v = upsideDown ? 1 - windowY / key.drawableHeight : windowY / key.drawableHeight;
}

// The square lies at one depth, so the texel coordinates are an affine
// function of s and t, which the texture matrix applies.
void textureMatrixFor(const SceneKey& key, bool upsideDown, float m[16]) {
  double u0, v0, u1, v1, u2, v2;
  texelAt(key, upsideDown, 0, 0, &u0, &v0);
  texelAt(key, upsideDown, 1, 0, &u1, &v1);
  texelAt(key, upsideDown, 0, 1, &u2, &v2);
  const double columns[16] = {u1 - u0, v1 - v0, 0, 0, u2 - u0, v2 - v0, 0, 0,
                              0,       0,       1, 0, u0,      v0,      0, 1};
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(columns[i]);
}

}  // namespace

bool backdropLayer(const SceneKey& key, bool upsideDown, BackdropLayer* out) {
  Layer& l = gLayer;
  l.buffer.colourTexture = true;
  bool remade = false;
  if (!sizeSceneBuffer(l.buffer, key.drawableWidth, key.drawableHeight, &remade)) {
    l.valid = false;
    return false;
  }
  if (remade || !layerHolds(l, key, upsideDown)) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    beginSceneBufferDrawing(l.buffer, key, upsideDown);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackdropAlone();
    endSceneBufferDrawing(key, upsideDown);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    std::memcpy(l.projection, key.projection, sizeof l.projection);
    std::memcpy(l.viewport, key.viewport, sizeof l.viewport);
    l.piecesShown = key.piecesShown;
    l.upsideDown = upsideDown;
    l.valid = true;
  }
  out->texture = l.buffer.texture;
  textureMatrixFor(key, upsideDown, out->textureMatrix);
  return true;
}

}  // namespace game
