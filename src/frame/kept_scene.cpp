// The kept scene: its framebuffer, the key and pieces it was drawn from, and
// the frame's redraw within the damage. A box is cleared and the whole scene
// pass drawn under a scissor of it, so the pixels inside come out as a whole
// redraw makes them and nothing outside is touched; the pieces whose boxes
// miss it are left out of that pass.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/kept_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "camera/camera.h"
#include "camera/projection.h"
#include "frame/damage.h"
#include "frame/drawings.h"
#include "frame/scene_pass.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "render/piece_models.h"
#include "state/game_state.h"
#include "state/window_system.h"

namespace game {

namespace {

// Most boxes a frame redraws one by one; more are merged.
constexpr int kMostBoxes = 4;

struct KeptScene {
  GLuint framebuffer = 0;
  GLuint renderbuffers[2] = {};  // colour, depth
  int width = 0;
  int height = 0;
  bool valid = false;  // holds the scene of key and pieces
  SceneKey key;
  PiecePlaces pieces;
  ShapesShown shapes;  // the programs' drawings it holds
  bool lastKeyValid = false;
  SceneKey lastKey;         // the last frame's, kept or not
  bool upsideDown = false;  // drawn for the window, rows top to bottom
  long long listsBuilt = 0;
  std::vector<unsigned char> keep[2];  // the piece filter's flags
  std::vector<ScreenBox> pieceBoxes[2];
  // VELMORA_REDRAW=check: each kept frame as shown, then drawn whole in its
  // place, and the count of frames that came out otherwise.
  std::vector<unsigned char> keptPixels;
  std::vector<unsigned char> wholePixels;
  long long checked = 0;
  long long differing = 0;
  long long resized = 0;       // frames not compared, drawn as the window changed size
  long long framesAtSize = 0;  // frames begun at this size before this one
};

KeptScene gKept;

// The kept scene at the window's size, with 8-bit colour and depth; made
// again, and so no longer valid, when the size changed. False if OpenGL
// will not make it.
bool sizeKeptScene(int width, int height) {
  KeptScene& k = gKept;
  if (k.framebuffer != 0 && k.width == width && k.height == height) {
    ++k.framesAtSize;
    return true;
  }
  k.framesAtSize = 0;
  k.valid = false;
  k.width = width;
  k.height = height;
  if (k.framebuffer == 0) {
    glGenFramebuffers(1, &k.framebuffer);
    glGenRenderbuffers(2, k.renderbuffers);
  }
  GLint drawing = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
  glBindRenderbuffer(GL_RENDERBUFFER, k.renderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, k.renderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, k.framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            k.renderbuffers[0]);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            k.renderbuffers[1]);
  const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
  return complete;
}

void readViewport(GLuint framebuffer, const GLint vp[4], std::vector<unsigned char>& into) {
  into.resize(static_cast<std::size_t>(vp[2]) * static_cast<std::size_t>(vp[3]) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, into.data());
}

void reportChecks() {
  std::fprintf(stderr,
               "velmora: VELMORA_REDRAW=check: %lld kept frames compared, %lld differed "
               "(%lld not compared, drawn as the window changed size)\n",
               gKept.checked, gKept.differing, gKept.resized);
}

// The picture the kept scene gave the framebuffer being drawn, against the
// one a whole redraw gives it, drawn there in its place.
void checkKeptScene(GLuint target, const SceneKey& key) {
  KeptScene& k = gKept;
  if (k.checked == 0) std::atexit(reportChecks);
  readViewport(target, key.viewport, k.keptPixels);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawScenePass();
  readViewport(target, key.viewport, k.wholePixels);
  // A window's buffer follows the server's size only once a frame has been
  // shown: the first frame at a new size may still be drawn in a buffer of
  // the old one (Mesa asks the server again after a swap), and a window the
  // server resizes while a frame is drawn has its buffer made anew between
  // the two pictures. Neither frame is a comparison; the next one is.
  int width = 0, height = 0;
  window_system::drawableSize(&width, &height);
  if (target == 0 && (k.framesAtSize == 0 || width != k.width || height != k.height)) {
    ++k.resized;
    return;
  }
  ++k.checked;
  if (k.keptPixels != k.wholePixels) {
    ++k.differing;
    long long pixels = 0;
    for (std::size_t i = 0; i < k.keptPixels.size(); i += 4) {
      pixels += std::memcmp(&k.keptPixels[i], &k.wholePixels[i], 4) != 0;
    }
    std::fprintf(stderr,
                 "velmora: VELMORA_REDRAW=check: frame %lld of the kept scene differs "
                 "from the whole redraw in %lld pixels\n",
                 k.checked, pixels);
  }
}

// Mesa's rasterizer draws a window's own framebuffer with its rows top to
// bottom, a framebuffer object's bottom to top, and the two place a
// triangle's edge pixels differently (the viewport turned over, another edge
// rule). So the scene kept for a window is drawn as the window is: with the
// clip origin at the upper left, which stores it upside down in a mirrored
// viewport, and it is turned over again when copied.
void beginKeptDrawing(const SceneKey& key) {
  if (!gKept.upsideDown) return;
  const GLint* vp = key.viewport;
  glViewport(vp[0], key.drawableHeight - vp[1] - vp[3], vp[2], vp[3]);
  glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void endKeptDrawing(const SceneKey& key) {
  if (!gKept.upsideDown) return;
  glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  const GLint* vp = key.viewport;
  glViewport(vp[0], vp[1], vp[2], vp[3]);
}

// A box of the window as it lies in the kept scene.
ScreenBox keptBox(const ScreenBox& box, int height) {
  if (!gKept.upsideDown) return box;
  return {box.x0, height - box.y1, box.x1, height - box.y0};
}

SceneKey currentSceneKey() {
  SceneKey key;
  glGetDoublev(GL_MODELVIEW_MATRIX, key.modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, key.projection);
  glGetIntegerv(GL_VIEWPORT, key.viewport);
  key.drawableWidth = camera::windowWidth();
  key.drawableHeight = camera::windowHeight();
  key.phase = gamePhase();
  key.piecesShown = piecesShown();
  key.nodeCount = nodeCount();
  for (int i = 0; i < 8; ++i) {
    if (glIsEnabled(GL_LIGHT0 + i)) key.lightsOn |= 1u << i;
  }
  const camera::Camera& eye = *currentCamera();
  const float place[6] = {eye.x, eye.y, eye.z, eye.yaw, eye.pitch, eye.roll};
  std::memcpy(key.cameraPlace, place, sizeof place);
  key.fieldOfView = fieldOfView;
  key.matchesSetUp = matchesSetUp();
  key.seeks = seeksMade();
  key.listsBuilt = gKept.listsBuilt;
  return key;
}

// The filter of the pieces whose boxes meet `box`.
void filterPiecesFor(const ScreenBox& box, render::PieceFilter* filter) {
  KeptScene& k = gKept;
  for (int side = 0; side < 2; ++side) {
    const std::vector<ScreenBox>& boxes = k.pieceBoxes[side];
    k.keep[side].assign(boxes.size(), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) k.keep[side][i] = boxesMeet(boxes[i], box);
    filter->keep[side] = k.keep[side].data();
  }
}

// Every living piece's box now; false if one cannot be placed, and then
// every piece is drawn.
bool boxCurrentPieces(const SceneKey& key, const PiecePlaces& pieces) {
  KeptScene& k = gKept;
  for (int side = 0; side < 2; ++side) {
    k.pieceBoxes[side].assign(pieces.army[side].size(), ScreenBox{});
    for (std::size_t i = 0; i < pieces.army[side].size(); ++i) {
      const PiecePlace& p = pieces.army[side][i];
      if (p.alive == 1 && !pieceScreenBox(key, p.x, p.z, &k.pieceBoxes[side][i])) return false;
    }
  }
  return true;
}

void redrawBoxes(const SceneKey& key, const PiecePlaces& pieces,
                 const std::vector<ScreenBox>& boxes) {
  const bool filtered = boxCurrentPieces(key, pieces);
  render::PieceFilter filter;
  glEnable(GL_SCISSOR_TEST);
  for (const ScreenBox& box : boxes) {
    const ScreenBox kept = keptBox(box, key.drawableHeight);
    glScissor(kept.x0, kept.y0, kept.x1 - kept.x0, kept.y1 - kept.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (filtered) {
      filterPiecesFor(box, &filter);
      render::setPieceFilter(&filter);
    }
    drawScenePass();
    render::setPieceFilter(nullptr);
  }
  glDisable(GL_SCISSOR_TEST);
}

enum class RedrawMode { kPartial, kFull, kChecked };

RedrawMode redrawMode() {
  static const RedrawMode mode = [] {
    const char* asked = std::getenv("VELMORA_REDRAW");
    if (asked != nullptr && std::strcmp(asked, "full") == 0) return RedrawMode::kFull;
    if (asked != nullptr && std::strcmp(asked, "check") == 0) return RedrawMode::kChecked;
    return RedrawMode::kPartial;
  }();
  return mode;
}

}  // namespace

bool partialRedraw() { return redrawMode() != RedrawMode::kFull; }

void drawKeptScene() {
  KeptScene& k = gKept;
  GLint target = 0;
  GLint reading = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  int drawableWidth = 0, drawableHeight = 0;
  window_system::drawableSize(&drawableWidth, &drawableHeight);
  if (drawableWidth != camera::windowWidth() || drawableHeight != camera::windowHeight() ||
      !sizeKeptScene(drawableWidth, drawableHeight)) {
    // A window whose new size is not yet told, or no framebuffer to keep
    // the scene in: drawn whole where it is shown.
    forgetKeptScene();
    drawScenePass();
    return;
  }
  // Only a window's own framebuffer (0) has its rows top to bottom.
  if (k.upsideDown != (target == 0)) {
    k.upsideDown = target == 0;
    k.valid = false;
  }
  const SceneKey key = currentSceneKey();
  const bool moving = k.lastKeyValid && !(k.lastKey == key);
  k.lastKey = key;
  k.lastKeyValid = true;
  PiecePlaces pieces = currentPiecePlaces();
  ShapesShown shapes = currentShapes();
  Damage damage = sceneDamage(k.valid, k.key, k.pieces, key, pieces);
  addShapeDamage(key, k.shapes, shapes, &damage);
  if (damage.whole && moving) {
    // The camera or the picture changed since the last frame and may well
    // change again: a scene kept now would only be drawn and copied for
    // nothing. It is drawn where it is shown, and kept once it holds still.
    k.valid = false;
    drawScenePass();
    return;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, k.framebuffer);
  beginKeptDrawing(key);
  if (damage.whole) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScenePass();
  } else if (!damage.boxes.empty()) {
    redrawBoxes(key, pieces, mergeBoxes(damage.boxes, kMostBoxes));
  }
  endKeptDrawing(key);
  k.key = key;
  k.pieces = std::move(pieces);
  k.shapes = std::move(shapes);
  k.valid = true;

  const GLint* vp = key.viewport;
  const ScreenBox shown{vp[0], vp[1], vp[0] + vp[2], vp[1] + vp[3]};
  const ScreenBox kept = keptBox(shown, key.drawableHeight);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, k.framebuffer);
  // Turned over, the copy runs from the kept scene's top row to its bottom.
  glBlitFramebuffer(kept.x0, kept.y0, kept.x1, kept.y1, shown.x0,
                    k.upsideDown ? shown.y1 : shown.y0, shown.x1,
                    k.upsideDown ? shown.y0 : shown.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
  if (redrawMode() == RedrawMode::kChecked) checkKeptScene(static_cast<GLuint>(target), key);
}

void forgetKeptScene() { gKept.valid = false; }

void noteSceneListsBuilt() { ++gKept.listsBuilt; }

}  // namespace game
