// Where a frame's scene may differ from the scene kept from the frame before:
// the whole picture when anything but the pieces changed (the camera, the
// projection, the viewport, the phase, a match set up or a seek, the lists),
// otherwise the screen boxes the pieces that moved, died or came back cover,
// at their old places and their new, standing and mirrored under the floor.
// Plain arithmetic on what the frame hands it, without OpenGL.
#pragma once

#include <vector>

namespace game {

// A rectangle of window pixels, x0 <= x < x1 and y0 <= y < y1, with y up as
// OpenGL counts it.
struct ScreenBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

bool boxesMeet(const ScreenBox& a, const ScreenBox& b);
long long boxArea(const ScreenBox& b);

// Everything besides the pieces that the scene pass draws from. Two frames
// with equal keys draw the same scene where no piece changed.
struct SceneKey {
  double modelview[16] = {};  // the camera's view, the lights placed under it
  double projection[16] = {};
  int viewport[4] = {};
  int drawableWidth = 0;
  int drawableHeight = 0;
  int phase = 0;
  int piecesShown = 0;
  int nodeCount = 0;
  unsigned lightsOn = 0;      // a bit per light enabled
  float cameraPlace[6] = {};  // eye x, y, z, yaw, pitch, roll
  float fieldOfView = 0;
  long long matchesSetUp = 0;
  long long seeks = 0;
  long long listsBuilt = 0;
};

bool operator==(const SceneKey& a, const SceneKey& b);

// What the scene pass draws of one piece.
struct PiecePlace {
  int alive = 0;
  int role = 0;
  float x = 0;
  float z = 0;
};

bool operator==(const PiecePlace& a, const PiecePlace& b);

// The pieces drawPieces would draw now, army by army (Piramides first).
struct PiecePlaces {
  std::vector<PiecePlace> army[2];
};

PiecePlaces currentPiecePlaces();

// Where one piece shows on the screen, standing and mirrored under the floor,
// through the key's matrices and viewport, widened by a margin and clipped to
// the viewport. False when the piece cannot be placed so (a corner at or
// behind the eye): the caller should then take the whole picture.
bool pieceScreenBox(const SceneKey& key, float x, float z, ScreenBox* box);

// Where a block of the world (its low and high corners) shows on the
// screen, the same way: widened by the margin and clipped to the viewport.
bool worldBlockOnScreen(const SceneKey& key, const double low[3], const double high[3],
                        ScreenBox* box);

struct Damage {
  bool whole = true;
  std::vector<ScreenBox> boxes;  // when not whole, a box per changed place; none if none
};

// The damage between the scene kept (drawn from `keptKey` and `keptPieces`)
// and the one now due. `keptValid` is false when there is no kept scene.
Damage sceneDamage(bool keptValid, const SceneKey& keptKey, const PiecePlaces& keptPieces,
                   const SceneKey& key, const PiecePlaces& pieces);

// How far from the eye, along its view, the backdrop lies.
constexpr double kBackdropDistance = 1000;

// Whether every point of the scene of a board of columns x rows, the pieces
// and walls standing and mirrored, the rim and the floor, lies nearer the
// eye, along its view (by the key's modelview), than the backdrop, with a
// margin to spare for the depth buffer's rounding: the backdrop may then be
// laid first (frame/backdrop_layer.h).
bool sceneBeforeBackdrop(const SceneKey& key, int columns, int rows);

// Merges boxes that meet or lie close, then the cheapest pairs, until at most
// `most` are left; each result covers all the boxes it merged.
std::vector<ScreenBox> mergeBoxes(std::vector<ScreenBox> boxes, int most);

}  // namespace game
