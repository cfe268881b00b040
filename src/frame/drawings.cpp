// The programs' drawings on OpenGL. Marks and arrows are drawn unlit and
// untextured, so that each shows its palette colour whatever the lights,
// with the depth test on, so that a piece in front of one hides it as it
// would anything else on the board. A mark is a ring round its node,
// outside the board's own ring and inside the node's tile; an arrow runs
// between the edges of the pieces that may stand on its two nodes, low
// enough to pass under any piece between them, with a head of two crossed
// fins, so that it reads from above and from the side. Its line is as many
// pixels wide as the picture is tall in 256ths, so that it reads at any
// distance and size.
#include "frame/drawings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "armies/armies.h"
#include "armies/sides.h"
#include "board/board.h"
#include "camera/projection.h"
#include "frame/strip_layout.h"
#include "match/army_book.h"
#include "match/match_timeline.h"
#include "match/turn_driver.h"
#include "render/text_layout.h"
#include "render/texture_font.h"
#include "state/game_state.h"
#include "state/screen.h"

namespace game {

namespace {

// A mark's ring, on the floor round its node.
constexpr float kMarkInner = 5.6f;
constexpr float kMarkOuter = 7.4f;
constexpr float kMarkHeight = 0.6f;
constexpr int kMarkSegments = 24;

// An arrow: its height, how far short of its nodes' centres it stops (a
// piece's reach and a little), and its head.
constexpr float kArrowHeight = 1.0f;
constexpr float kArrowGap = 3.3f;
constexpr float kHeadLength = 4.5f;
constexpr float kHeadHalfWidth = 2.0f;
constexpr float kHeadHalfHeight = 0.9f;

// Damage boxes of drawings past this many are taken together as one.
constexpr std::size_t kMostShapeBoxes = 8;

// The notes' panel, in the overlay's plane in the bottom-left corner, over
// the prompt, where it hides neither side's home corner from above; at the
// strip's own field of view, so that no zoom takes it off the picture.
constexpr float kNotesLeft = -38.2f;
constexpr float kNotesBottom = -24.6f;
constexpr float kNotesZ = -70;
constexpr float kNotesScale = 0.45f;
constexpr float kNotesMargin = 0.4f;
constexpr float kNotesLeading = 0.15f;  // between lines, of a line's height

// The panel's colour by armies::Side: the pyramids' sand, the spheres'
// blue, dark enough for white text.
constexpr float kPanelColours[3][4] = {
    {0, 0, 0, 0}, {0.45f, 0.36f, 0.12f, 0.88f}, {0.12f, 0.2f, 0.5f, 0.88f}};

bool gShown = true;

// The answer of the turn on screen, and the side that gave it.
const ProgramTurn* answerOnScreen(armies::Side* side) {
  if (!gShown || gamePhase() == NodeEntry || matchIsSetUp() == 0) return nullptr;
  const long long turn = turnShown() + (awaitingEnter() == 1 ? 0 : 1);
  const ProgramTurn* answer = turn >= 1 ? bookedProgramTurn(turn) : nullptr;
  if (answer == nullptr || answer->drawings.empty()) return nullptr;
  const armies::Side opening = armies::sideOfTurnCode(openingSide());
  *side = turn % 2 == 1 ? opening : armies::enemyOf(opening);
  return answer;
}

float lineWidth(const SceneKey* key) {
  GLint viewport[4] = {0, 0, 0, 0};
  if (key != nullptr) {
    std::copy(key->viewport, key->viewport + 4, viewport);
  } else {
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  return std::max(2.0f, std::round(static_cast<float>(viewport[3]) / 256.0f));
}

struct ArrowPlace {
  float tailX, tailZ, neckX, neckZ, tipX, tipZ;
  float sideX, sideZ;  // across the arrow, a unit long
  bool drawn;
};

ArrowPlace placeArrow(const player::Drawing& d, int columns) {
  const board::FloorPoint from = board::nodeFloorPoint(d.from, columns);
  const board::FloorPoint to = board::nodeFloorPoint(d.to, columns);
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  ArrowPlace a{};
  a.drawn = length > 2 * kArrowGap + kHeadLength;
  if (!a.drawn) return a;
  const float ux = dx / length;
  const float uz = dz / length;
  a.tailX = from.x + ux * kArrowGap;
  a.tailZ = from.z + uz * kArrowGap;
  a.tipX = to.x - ux * kArrowGap;
  a.tipZ = to.z - uz * kArrowGap;
  a.neckX = a.tipX - ux * kHeadLength;
  a.neckZ = a.tipZ - uz * kHeadLength;
  a.sideX = -uz;
  a.sideZ = ux;
  return a;
}

void drawMark(const player::Drawing& d, int columns) {
  const board::FloorPoint at = board::nodeFloorPoint(d.from, columns);
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i <= kMarkSegments; ++i) {
    const float angle = 2 * static_cast<float>(M_PI) * static_cast<float>(i % kMarkSegments) /
                        static_cast<float>(kMarkSegments);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    glVertex3f(at.x + kMarkOuter * c, kMarkHeight, at.z + kMarkOuter * s);
    glVertex3f(at.x + kMarkInner * c, kMarkHeight, at.z + kMarkInner * s);
  }
  glEnd();
}

void drawArrow(const player::Drawing& d, int columns) {
  const ArrowPlace a = placeArrow(d, columns);
  if (!a.drawn) return;
  glBegin(GL_LINES);
  glVertex3f(a.tailX, kArrowHeight, a.tailZ);
  glVertex3f(a.neckX, kArrowHeight, a.neckZ);
  glEnd();
  glBegin(GL_TRIANGLES);
  // Flat, seen from above...
  glVertex3f(a.tipX, kArrowHeight, a.tipZ);
  glVertex3f(a.neckX + a.sideX * kHeadHalfWidth, kArrowHeight, a.neckZ + a.sideZ * kHeadHalfWidth);
  glVertex3f(a.neckX - a.sideX * kHeadHalfWidth, kArrowHeight, a.neckZ - a.sideZ * kHeadHalfWidth);
  // ...and upright, seen from the side.
  glVertex3f(a.tipX, kArrowHeight, a.tipZ);
  glVertex3f(a.neckX, kArrowHeight + kHeadHalfHeight, a.neckZ);
  glVertex3f(a.neckX, kArrowHeight - kHeadHalfHeight, a.neckZ);
  glEnd();
}

// The block of the world a shape covers.
void shapeBlock(const player::Drawing& d, int columns, double low[3], double high[3]) {
  if (d.kind == player::DrawingKind::kMark) {
    const board::FloorPoint at = board::nodeFloorPoint(d.from, columns);
    low[0] = at.x - kMarkOuter;
    high[0] = at.x + kMarkOuter;
    low[2] = at.z - kMarkOuter;
    high[2] = at.z + kMarkOuter;
    low[1] = high[1] = kMarkHeight;
    return;
  }
  const board::FloorPoint from = board::nodeFloorPoint(d.from, columns);
  const board::FloorPoint to = board::nodeFloorPoint(d.to, columns);
  low[0] = std::min(from.x, to.x) - kHeadHalfWidth;
  high[0] = std::max(from.x, to.x) + kHeadHalfWidth;
  low[2] = std::min(from.z, to.z) - kHeadHalfWidth;
  high[2] = std::max(from.z, to.z) + kHeadHalfWidth;
  low[1] = kArrowHeight - kHeadHalfHeight;
  high[1] = kArrowHeight + kHeadHalfHeight;
}

ScreenBox unite(const ScreenBox& a, const ScreenBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

bool drawingsShown() { return gShown; }
void setDrawingsShown(bool shown) { gShown = shown; }

ShapesShown currentShapes() {
  ShapesShown now;
  armies::Side side = armies::Piramides;
  const ProgramTurn* answer = answerOnScreen(&side);
  const board::Board* b = board::currentBoard();
  if (answer == nullptr || b == nullptr) return now;
  now.columns = b->columns;
  for (const player::Drawing& d : answer->drawings) {
    if (d.kind != player::DrawingKind::kNote) now.shapes.push_back(d);
  }
  return now;
}

bool operator==(const ShapesShown& a, const ShapesShown& b) {
  return a.columns == b.columns && a.shapes == b.shapes;
}

void addShapeDamage(const SceneKey& key, const ShapesShown& kept, const ShapesShown& now,
                    Damage* damage) {
  if (damage->whole || kept == now) return;
  // Beyond the edges the lines are widened by.
  const int margin = static_cast<int>(lineWidth(&key));
  const int* vp = key.viewport;
  std::vector<ScreenBox> boxes;
  const auto add = [&](const ShapesShown& shown, std::size_t i) {
    if (i >= shown.shapes.size()) return true;
    double low[3], high[3];
    shapeBlock(shown.shapes[i], shown.columns, low, high);
    ScreenBox box;
    if (!worldBlockOnScreen(key, low, high, &box)) return false;
    box = {std::max(box.x0 - margin, vp[0]), std::max(box.y0 - margin, vp[1]),
           std::min(box.x1 + margin, vp[0] + vp[2]), std::min(box.y1 + margin, vp[1] + vp[3])};
    if (boxArea(box) > 0) boxes.push_back(box);
    return true;
  };
  const std::size_t count = std::max(kept.shapes.size(), now.shapes.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (kept.columns == now.columns && i < kept.shapes.size() && i < now.shapes.size() &&
        kept.shapes[i] == now.shapes[i]) {
      continue;
    }
    if (!add(kept, i) || !add(now, i)) {
      *damage = Damage{};
      return;
    }
  }
  if (boxes.size() > kMostShapeBoxes) {
    ScreenBox all = boxes.front();
    for (const ScreenBox& b : boxes) all = unite(all, b);
    boxes.assign(1, all);
  }
  damage->boxes.insert(damage->boxes.end(), boxes.begin(), boxes.end());
}

void drawShapes() {
  const ShapesShown shown = currentShapes();
  if (shown.shapes.empty()) return;
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glLineWidth(lineWidth(nullptr));
  for (const player::Drawing& d : shown.shapes) {
    const player::PaletteColour& c = player::kPalette[d.colour];
    glColor3f(c.red, c.green, c.blue);
    if (d.kind == player::DrawingKind::kMark) {
      drawMark(d, shown.columns);
    } else {
      drawArrow(d, shown.columns);
    }
  }
  glLineWidth(1);
  glEnable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
}

void drawNotes() {
  armies::Side side = armies::Piramides;
  const ProgramTurn* answer = answerOnScreen(&side);
  const render::GlfFont* font = render::currentFont();
  if (answer == nullptr || font == nullptr) return;
  std::vector<const std::string*> notes;
  float width = 0;
  for (const player::Drawing& d : answer->drawings) {
    if (d.kind != player::DrawingKind::kNote) continue;
    notes.push_back(&d.text);
    width = std::max(width, render::measureTextLine(*font, d.text.c_str()).width);
  }
  if (notes.empty()) return;
  const float lineHeight = render::measureTextLine(*font, "Ag").height;
  const float step = lineHeight * (1 + kNotesLeading);
  const float s = kNotesScale;
  const float right = kNotesLeft + width * s + 2 * kNotesMargin;
  const float bottom = kNotesBottom;
  const float panelTop =
      bottom + (step * static_cast<float>(notes.size() - 1) + lineHeight) * s + 2 * kNotesMargin;
  camera::pushProjection(kStripFieldOfView, kScreenWidth, kScreenHeight);
  glEnable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  const float* colour = kPanelColours[side];
  glColor4f(colour[0], colour[1], colour[2], colour[3]);
  glBegin(GL_QUADS);
  glVertex3f(kNotesLeft, panelTop, kNotesZ);
  glVertex3f(kNotesLeft, bottom, kNotesZ);
  glVertex3f(right, bottom, kNotesZ);
  glVertex3f(right, panelTop, kNotesZ);
  glEnd();
  glColor3f(1, 1, 1);
  glPushMatrix();
  glScalef(s, s, 1);
  float top = panelTop - kNotesMargin;
  for (const std::string* note : notes) {
    std::snprintf(textBuffer, kTextBufferSize, "%s", note->c_str());
    render::drawText((kNotesLeft + kNotesMargin) / s, top / s, kNotesZ);
    top -= step * s;
  }
  glPopMatrix();
  camera::popProjection();
}

}  // namespace game
