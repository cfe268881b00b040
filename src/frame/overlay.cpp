// The overlay on the texture font: each shown line is formatted into
// textBuffer and drawn from there. White text is lost over the board's white
// rings, so the winner's lines stand on a dark see-through band, and the
// info line on a dark strip of its own; the timeline strip comes with it.
#include "frame/overlay.h"

#include <GL/gl.h>

#include <algorithm>

#include "frame/drawings.h"
#include "frame/overlay_lines.h"
#include "frame/timeline_strip.h"
#include "render/gl_setup.h"
#include "render/text_layout.h"
#include "render/texture_font.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr float kBackingAlpha = 0.6f;
constexpr float kBandMargin = 0.8f;  // around the winner's lines, eye-space units
constexpr float kInfoMargin = 0.3f;  // around the info line

struct Box {
  float left, top, right, bottom;
};

// Disables texturing: drawText enables it again for the text on top.
void drawBacking(const Box& b, float z) {
  glEnable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glColor4f(0, 0, 0, kBackingAlpha);
  glBegin(GL_QUADS);
  glVertex3f(b.left, b.top, z);
  glVertex3f(b.left, b.bottom, z);
  glVertex3f(b.right, b.bottom, z);
  glVertex3f(b.right, b.top, z);
  glEnd();
  glColor3f(1, 1, 1);
}

// Where a line formatted into textBuffer starts.
float lineX(const OverlayLine& line, const render::GlfFont* font) {
  if (!line.centred || font == nullptr) return line.x;
  return -render::measureTextLine(*font, textBuffer).width / 2;
}

// One band under all the winner's lines the state shows.
void drawWinnerBand(const render::GlfFont& font) {
  bool any = false;
  Box band{};
  float z = 0;
  for (int i = 0; i < kOverlayLineCount; ++i) {
    const OverlayLine& line = kOverlayLines[i];
    if (!line.banner || !line.shown()) continue;
    formatOverlayLine(line);
    const render::TextExtent e = render::measureTextLine(font, textBuffer);
    const float x = lineX(line, &font);
    const Box box{x, line.y, x + e.width, line.y - e.height};
    band = any ? Box{std::min(band.left, box.left), std::max(band.top, box.top),
                     std::max(band.right, box.right), std::min(band.bottom, box.bottom)}
               : box;
    z = line.z;
    any = true;
  }
  if (!any) return;
  drawBacking({band.left - kBandMargin, band.top + kBandMargin, band.right + kBandMargin,
               band.bottom - kBandMargin},
              z);
}

void drawInfoLine(const render::GlfFont& font) {
  if (!formatInfoLine()) return;
  const InfoLinePlace& at = kInfoLine;
  const render::TextExtent e = render::measureTextLine(font, textBuffer);
  drawBacking({at.x - kInfoMargin, at.y + kInfoMargin, at.x + e.width * at.scale + kInfoMargin,
               at.y - e.height * at.scale - kInfoMargin},
              at.z);
  glPushMatrix();
  glScalef(at.scale, at.scale, 1);
  render::drawText(at.x / at.scale, at.y / at.scale, at.z);
  glPopMatrix();
}

}  // namespace

void drawOverlay() {
  glColor3f(1, 1, 1);
  render::fontBegin(render::gameFont());
  const render::GlfFont* font = render::currentFont();
  if (font != nullptr) drawWinnerBand(*font);
  for (int i = 0; i < kOverlayLineCount; ++i) {
    const OverlayLine& line = kOverlayLines[i];
    if (!line.shown()) continue;
    formatOverlayLine(line);
    render::drawText(lineX(line, font), line.y, line.z);
  }
  if (font != nullptr) drawInfoLine(*font);
  drawNotes();
  drawTimelineStrip();
  render::fontEnd();
}

}  // namespace game
