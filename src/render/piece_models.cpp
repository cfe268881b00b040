// Piece models and their drawing. The environment pass leaves texture
// coordinate generation at OpenGL's defaults (eye-linear, s from eye x and t
// from eye y), which is what makes the pattern slide over the pieces as the
// camera moves.
#include "render/piece_models.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "armies/armies.h"
#include "render/display_list.h"
#include "render/piece_appearance.h"
#include "render/sphere_model.h"
#include "render/textures.h"
#include "state/game_state.h"

namespace render {

namespace {

struct ModelLists {
  unsigned int pyramid = 0;
  unsigned int sphere = 0;
};

ModelLists gModels;

// Each model once more for every role, its colour given with each vertex,
// indexed as kRoleColours; and whether drawArmy calls them.
unsigned int gColouredModels[2][3] = {};
bool gColouredModelsBuilt = false;
bool gColouredModelsUsed = false;

const PieceFilter* gPieceFilter = nullptr;

// The sphere model's quadric; made once and never deleted.
GLUquadric* gModelQuadric = nullptr;

constexpr double kSphereRadius = 3.0;
constexpr int kSphereSlices = 8;
constexpr int kSphereStacks = 8;

constexpr float kEnvironmentAlpha = 0.8f;

void vertex(const Vec3& v) { glVertex3f(v.x, v.y, v.z); }
void normal(const Vec3& n) { glNormal3f(n.x, n.y, n.z); }

// A colour given stays current for the sides after the base.
void compilePyramid(const Rgb* colour) {
  glBegin(GL_QUADS);
  if (colour != nullptr) glColor3f(colour->r, colour->g, colour->b);
  normal(kPyramidBase.normal);
  for (const Vec3& v : kPyramidBase.corners) vertex(v);
  glEnd();
  glBegin(GL_TRIANGLES);
  for (const PyramidSide& side : kPyramidSides) {
    normal(side.normal);
    for (const Vec3& v : side.corners) vertex(v);
  }
  glEnd();
}

// Compiled on first use, so that a game that never uses them makes not one
// call more at start-up.
void buildColouredModels() {
  for (int role = 0; role < 3; ++role) {
    unsigned int& pyramid = gColouredModels[armies::Piramides - 1][role];
    pyramid = beginReplacementList(pyramid);
    compilePyramid(&kRoleColours[armies::Piramides - 1][role]);
    glEndList();
    unsigned int& sphere = gColouredModels[armies::Esferas - 1][role];
    sphere = beginReplacementList(sphere);
    emitSphere(kSphereRadius, kSphereSlices, kSphereStacks,
               &kRoleColours[armies::Esferas - 1][role]);
    glEndList();
  }
  gColouredModelsBuilt = true;
}

// The rules size both armies to nodeCount / 5 when a match is set up, but the
// entry screen can change nodeCount after a match, before the next set-up
// rebuilds the armies; never index past the army actually there.
void drawArmy(const std::vector<armies::Piece>& army, armies::Side side, unsigned int model) {
  const int count = std::min(game::nodeCount() / 5, static_cast<int>(army.size()));
  const unsigned char* keep = gPieceFilter != nullptr ? gPieceFilter->keep[side - 1] : nullptr;
  // The last living piece leaves the current colour, normal and texture
  // coordinate as they are after the whole army, so a filter never skips it;
  // and a piece that sets no colour of its own takes the one before it, so
  // an army with such a piece is drawn whole.
  int lastLiving = -1;
  for (int i = 0; keep != nullptr && i < count; ++i) {
    if (army[i].alive != 1) continue;
    if (roleColour(side, army[i].role) == nullptr) keep = nullptr;
    lastLiving = i;
  }
  for (int i = 0; i < count; ++i) {
    const armies::Piece& piece = army[i];
    if (piece.alive != 1) continue;
    if (keep != nullptr && keep[i] == 0 && i != lastLiving) continue;
    glPushMatrix();
    glTranslatef(piece.x, kModelLift, piece.z);
    const Rgb* c = roleColour(side, piece.role);
    if (c != nullptr && gColouredModelsUsed) {
      glCallList(gColouredModels[side - 1][piece.role - 1]);
    } else {
      if (c != nullptr) glColor3f(c->r, c->g, c->b);
      glCallList(model);
    }
    glPopMatrix();
  }
}

void drawBothArmies() {
  drawArmy(armies::armyPiramides, armies::Piramides, pyramidList());
  drawArmy(armies::armyEsferas, armies::Esferas, sphereList());
}

}  // namespace

void buildPieceModels() {
  gModelQuadric = gluNewQuadric();
  gluQuadricDrawStyle(gModelQuadric, GLU_FILL);
  gluQuadricNormals(gModelQuadric, GLU_SMOOTH);
  gluQuadricOrientation(gModelQuadric, GLU_OUTSIDE);
  gluQuadricTexture(gModelQuadric, GL_TRUE);

  setPyramidList(beginReplacementList(pyramidList()));
  compilePyramid(nullptr);
  glEndList();

  setSphereList(beginReplacementList(sphereList()));
  gluSphere(gModelQuadric, kSphereRadius, kSphereSlices, kSphereStacks);
  glEndList();
  gColouredModelsBuilt = false;
}

void drawPieces() {
  // The pieces show their role colours as they are: lit by the eight lights
  // of the rig, whose ambient terms alone add up to three times the colour,
  // every colour would reach white. The environment pass still slides over
  // them.
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  glDisable(GL_TEXTURE_2D);
  drawBothArmies();

  // The role colours have alpha 1, so the second drawing is added in full
  // onto the first; it lies exactly on it and passes the LEQUAL depth test.
  glColor4f(1.0f, 1.0f, 1.0f, kEnvironmentAlpha);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texEnvironment());
  drawBothArmies();

  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

bool colouredModelsUsed() { return gColouredModelsUsed; }
void useColouredModels(bool used) {
  if (used && !gColouredModelsBuilt) buildColouredModels();
  gColouredModelsUsed = used;
}

const PieceFilter* pieceFilter() { return gPieceFilter; }
void setPieceFilter(const PieceFilter* filter) { gPieceFilter = filter; }

unsigned int pyramidList() { return gModels.pyramid; }
void setPyramidList(unsigned int list) { gModels.pyramid = list; }
unsigned int sphereList() { return gModels.sphere; }
void setSphereList(unsigned int list) { gModels.sphere = list; }

}  // namespace render
