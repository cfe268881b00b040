// The two piece models, compiled once at start-up, and the drawing of every
// living piece of both armies: a plain pass in the role colours, then an
// additive pass with the environment texture over the same surfaces, both
// unlit, so that the colours stay what they are under the rig's strong light.
#pragma once

namespace render {

// Makes the models' own quadric, then compiles pyramidList and sphereList,
// and forgets the models in the role colours (compiled again when used).
void buildPieceModels();

// Both armies, base pass then environment pass. Expects the camera view and
// the scene's lift on the model-view matrix, lighting and face culling on.
// Leaves blending and texture generation off, 2D texturing and lighting on,
// and the model-view matrix as it found it.
void drawPieces();

// Whether drawPieces calls, for a piece of a role, the model compiled with
// the role's colour at every vertex rather than setting the colour and then
// calling the plain model. The pixels are the same; a change of the current
// colour between two pieces costs the software renderer more than the
// colours carried with the vertices. Off by default.
bool colouredModelsUsed();
void useColouredModels(bool used);

// Where a piece model reaches, from the point a piece is drawn at (its
// place on the board, under the scene's lift): both models lie within
// kPieceReach of it across, and from kModelLift - kPieceReach to
// kModelLift + kPieceReach above it.
constexpr float kModelLift = 2.35f;
constexpr float kPieceReach = 3.0f;

// Which pieces drawPieces draws: all of them (no filter, the default), or
// those the filter keeps. Indexed by army (Piramides 0, Esferas 1) and piece.
// Whatever it keeps, the last living piece of each army is still drawn, so
// that the colour, normal and texture coordinate left current after the
// pieces are the same as after drawing them all; so is every piece of an
// army where one piece sets no colour of its own.
struct PieceFilter {
  const unsigned char* keep[2] = {nullptr, nullptr};
};
const PieceFilter* pieceFilter();
void setPieceFilter(const PieceFilter* filter);

// List names, 0 until built.
unsigned int pyramidList();
void setPyramidList(unsigned int list);
unsigned int sphereList();
void setSphereList(unsigned int list);

}  // namespace render
