// The kept scene: its framebuffer, the key and pieces it was drawn from, and
// the frame's redraw within the damage. A box is cleared and the scene pass
// drawn under a scissor of it, so the pixels inside come out as a whole
// redraw makes them and nothing outside is touched; the pieces whose boxes
// miss it are left out of that pass. A frame in motion is drawn where it is
// shown, with the backdrop laid first where it can be (backdrop_layer.h).
// Every pass here leaves out the stencil mark where there is no stencil
// buffer.
#define GL_GLEXT_PROTOTYPES 1
#include "frame/kept_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "camera/camera.h"
#include "camera/projection.h"
#include "frame/backdrop_layer.h"
#include "frame/damage.h"
#include "frame/drawings.h"
#include "frame/scene_buffer.h"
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
  SceneBuffer buffer;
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
  bool reportAtExit = false;   // the counts are said at the exit, once
};

KeptScene gKept;

// The kept scene at the window's size; made again, and so no longer valid,
// when the size changed. False if OpenGL will not make it.
bool sizeKeptScene(int width, int height) {
  KeptScene& k = gKept;
  bool remade = false;
  const bool made = sizeSceneBuffer(k.buffer, width, height, &remade);
  if (remade) {
    k.framesAtSize = 0;
    k.valid = false;
  } else {
    ++k.framesAtSize;
  }
  return made;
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
  if (!k.reportAtExit) k.reportAtExit = std::atexit(reportChecks) == 0;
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
  if (target == 0 &&
      (k.framesAtSize == 0 || width != k.buffer.width || height != k.buffer.height)) {
    ++k.resized;
    return;
  }
  ++k.checked;
  if (k.keptPixels != k.wholePixels) {
    ++k.differing;
    long long pixels = 0;
    std::size_t first = k.keptPixels.size();
    for (std::size_t i = 0; i < k.keptPixels.size(); i += 4) {
      if (std::memcmp(&k.keptPixels[i], &k.wholePixels[i], 4) == 0) continue;
      if (pixels == 0) first = i;
      ++pixels;
    }
    // The first of them, from the viewport's lower left corner, as kept and as whole.
    const int at = static_cast<int>(first / 4);
    const int width = key.viewport[2];
    const unsigned char* kept = &k.keptPixels[first];
    const unsigned char* whole = &k.wholePixels[first];
    std::fprintf(stderr,
                 "velmora: VELMORA_REDRAW=check: frame %lld of the kept scene differs "
                 "from the whole redraw in %lld pixels, the first at (%d, %d): "
                 "%d %d %d %d kept, %d %d %d %d whole\n",
                 k.checked, pixels, at % width, at / width, kept[0], kept[1], kept[2], kept[3],
                 whole[0], whole[1], whole[2], whole[3]);
  }
}

// What a pass into the framebuffer bound for drawing may leave out, the
// backdrop aside.
SceneCuts cutsHere() {
  SceneCuts cuts;
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  cuts.stencilMark = stencilBits == 0;
  // Not the pieces' coloured models: now and then they leave a pixel of a
  // piece a unit or two off the whole redraw's (one pixel of one frame in
  // some thirty orbits of a named match's first turns).
  cuts.colourChanges = false;
  return cuts;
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
                 const std::vector<ScreenBox>& boxes, const SceneCuts& cuts) {
  const bool filtered = boxCurrentPieces(key, pieces);
  render::PieceFilter filter;
  glEnable(GL_SCISSOR_TEST);
  for (const ScreenBox& box : boxes) {
    const ScreenBox kept = sceneBufferBox(box, key.drawableHeight, gKept.upsideDown);
    glScissor(kept.x0, kept.y0, kept.x1 - kept.x0, kept.y1 - kept.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (filtered) {
      filterPiecesFor(box, &filter);
      render::setPieceFilter(&filter);
    }
    drawScenePass(cuts);
    render::setPieceFilter(nullptr);
  }
  glDisable(GL_SCISSOR_TEST);
}

// A frame in motion, drawn where it is shown.
void drawMovingScene(const SceneKey& key, bool window) {
  SceneCuts cuts = cutsHere();
  const board::Board* board = board::currentBoard();
  cuts.backdrop = board != nullptr && sceneBeforeBackdrop(key, board->columns, board->rows) &&
                  layBackdrop(key, window);
  drawScenePass(cuts);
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
    drawMovingScene(key, target == 0);
    if (redrawMode() == RedrawMode::kChecked) checkKeptScene(static_cast<GLuint>(target), key);
    return;
  }
  beginSceneBufferDrawing(k.buffer, key, k.upsideDown);
  const SceneCuts cuts = cutsHere();
  if (damage.whole) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScenePass(cuts);
  } else if (!damage.boxes.empty()) {
    redrawBoxes(key, pieces, mergeBoxes(damage.boxes, kMostBoxes), cuts);
  }
  endSceneBufferDrawing(key, k.upsideDown);
  k.key = key;
  k.pieces = std::move(pieces);
  k.shapes = std::move(shapes);
  k.valid = true;
  copySceneBuffer(k.buffer, key, k.upsideDown, static_cast<GLuint>(target),
                  static_cast<GLuint>(reading));
  if (redrawMode() == RedrawMode::kChecked) checkKeptScene(static_cast<GLuint>(target), key);
}

void forgetKeptScene() { gKept.valid = false; }

void noteSceneListsBuilt() { ++gKept.listsBuilt; }

}  // namespace game
