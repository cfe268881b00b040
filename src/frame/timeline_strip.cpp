// The timeline strip on OpenGL: one display list for the backing, the scale
// marks, the two sides' lines, the ticks of the turns where pieces were
// taken and the winning turn; then, every frame, a marker at the turn on
// screen and the number of the turn under the pointer. All of it at the
// strip's own field of view, so that a zoom neither moves it nor takes it
// off screen.
#include "frame/timeline_strip.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "camera/projection.h"
#include "frame/strip_layout.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "render/display_list.h"
#include "render/text_layout.h"
#include "render/texture_font.h"
#include "state/game_state.h"
#include "state/screen.h"

namespace game {

namespace {

constexpr float kTickShare = 0.5f;    // of the strip's height, a taken-turn tick
constexpr float kHoverScale = 0.45f;  // of the font's size, the hovered turn

// What the kept list was built from.
struct Built {
  GLuint list = 0;
  long long match = -1;
  long long computed = -1;
  long long won = -1;
};
Built gBuilt;

void quad(float left, float top, float right, float bottom) {
  glVertex3f(left, top, kStrip.z);
  glVertex3f(left, bottom, kStrip.z);
  glVertex3f(right, bottom, kStrip.z);
  glVertex3f(right, top, kStrip.z);
}

void compileStrip() {
  const std::vector<StripTurn> turns = stripTurns();
  const float z = kStrip.z;
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBegin(GL_QUADS);
  glColor4f(0, 0, 0, 0.6f);
  quad(kStrip.left - kStripMargin, kStrip.top + kStripMargin, kStrip.right + kStripMargin,
       kStrip.bottom - kStripMargin);
  glEnd();
  // Esferas darker, as an area up from the floor; Piramides lighter, as a
  // line over it.
  if (turns.size() > 1) {
    glColor4f(0.3f, 0.45f, 0.85f, 0.9f);
    glBegin(GL_QUAD_STRIP);
    for (const StripTurn& t : turns) {
      glVertex3f(t.x, t.esferasY, z);
      glVertex3f(t.x, kStrip.bottom, z);
    }
    glEnd();
    glColor4f(1.0f, 0.95f, 0.75f, 1);
    glBegin(GL_LINE_STRIP);
    for (const StripTurn& t : turns) glVertex3f(t.x, t.piramidesY, z);
    glEnd();
  }
  glBegin(GL_LINES);
  // Scale marks at the full count, at both ends.
  glColor4f(1, 1, 1, 0.8f);
  for (float x : {kStrip.left, kStrip.right}) {
    glVertex3f(x - kStripMargin, kStrip.top, z);
    glVertex3f(x + kStripMargin, kStrip.top, z);
  }
  // A tick at every turn where pieces were taken, up from the floor.
  glColor4f(1.0f, 0.45f, 0.1f, 1);
  const float tickTop = kStrip.bottom + (kStrip.top - kStrip.bottom) * kTickShare;
  for (const StripTurn& t : turns) {
    if (t.taken == 0) continue;
    glVertex3f(t.x, kStrip.bottom - kStripMargin, z);
    glVertex3f(t.x, tickTop, z);
  }
  glEnd();
  // The winning turn: a bright bar across the strip's end.
  const long long won = finalTurn();
  if (won > 0) {
    const float x = stripTurnX(won, stripSpan());
    glColor4f(1.0f, 0.85f, 0.1f, 1);
    glBegin(GL_QUADS);
    quad(x - 0.25f, kStrip.top + kStripMargin, x + 0.25f, kStrip.bottom - kStripMargin);
    glEnd();
  }
  glColor4f(1, 1, 1, 1);
}

void keepStrip() {
  const long long match = matchesSetUp();
  const long long computed = turnsComputed();
  const long long won = finalTurn();
  if (gBuilt.list != 0 && gBuilt.match == match && gBuilt.computed == computed &&
      gBuilt.won == won) {
    return;
  }
  gBuilt = {render::beginReplacementList(gBuilt.list), match, computed, won};
  compileStrip();
  glEndList();
}

// A marker at the turn on screen: a white bar over the strip's height.
void drawShownTurn() {
  const float x = stripTurnX(turnShown(), stripSpan());
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  quad(x - 0.12f, kStrip.top + kStripMargin, x + 0.12f, kStrip.bottom - kStripMargin);
  glEnd();
}

// The turn under the pointer, small, on a dark box standing on the strip at
// the pointer: while the pointer is there it may hide a little of the
// prompt above.
void drawHoveredTurn() {
  const long long turn = hoveredTurn(currentPicture());
  const render::GlfFont* font = render::currentFont();
  if (turn < 0 || turn > stripSpan() || font == nullptr) return;
  std::snprintf(textBuffer, kTextBufferSize, "%lld", turn);
  const render::TextExtent e = render::measureTextLine(*font, textBuffer);
  const float width = e.width * kHoverScale;
  const float height = e.height * kHoverScale;
  float left = stripTurnX(turn, stripSpan()) - width / 2;
  if (left < kStrip.left) left = kStrip.left;
  if (left + width > kStrip.right) left = kStrip.right - width;
  const float top = kStrip.top + kStripMargin + 0.08f + height;
  glDisable(GL_TEXTURE_2D);
  glColor4f(0, 0, 0, 0.85f);
  glBegin(GL_QUADS);
  quad(left - 0.2f, top + 0.08f, left + width + 0.2f, top - height - 0.08f);
  glEnd();
  glColor3f(1, 1, 1);
  glPushMatrix();
  glScalef(kHoverScale, kHoverScale, 1);
  render::drawText(left / kHoverScale, top / kHoverScale, kStrip.z);
  glPopMatrix();
}

}  // namespace

void drawTimelineStrip() {
  if (!stripShown()) return;
  camera::pushProjection(kStripFieldOfView, kScreenWidth, kScreenHeight);
  keepStrip();
  glCallList(gBuilt.list);
  drawShownTurn();
  drawHoveredTurn();
  glColor3f(1, 1, 1);
  camera::popProjection();
}

PictureInWindow currentPicture() {
  const camera::Viewport v =
      camera::letterbox(camera::windowWidth(), camera::windowHeight(), kScreenWidth, kScreenHeight);
  return pictureOfViewport(v.x, v.y, v.width, v.height, camera::windowHeight());
}

long long stripTurnAtPixel(int x, int y) { return stripTurnUnder(x, y, currentPicture()); }

}  // namespace game
