// The frame's damage: the whole picture for any change but the pieces', a
// box over a moved piece at both its places and under the floor, nothing
// for a frame where nothing changed, and merged boxes that still cover all;
// and whether a frame in motion may lay the backdrop first.
#include "frame/damage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::Damage;
using game::PiecePlace;
using game::PiecePlaces;
using game::SceneKey;
using game::ScreenBox;

// The camera 200 units above (96, 0, 80) looking straight down, through a
// 45-degree perspective onto 1024 x 768.
SceneKey lookingDown() {
  SceneKey key;
  const double mv[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, -96, -80, -200, 1};
  std::copy(mv, mv + 16, key.modelview);
  const double f = 1 / std::tan(22.5 * M_PI / 180), aspect = 1024.0 / 768, n = 1, far = 2000;
  const double p[16] = {f / aspect,
                        0,
                        0,
                        0,
                        0,
                        f,
                        0,
                        0,
                        0,
                        0,
                        (far + n) / (n - far),
                        -1,
                        0,
                        0,
                        2 * far * n / (n - far),
                        0};
  std::copy(p, p + 16, key.projection);
  key.viewport[2] = 1024;
  key.viewport[3] = 768;
  key.piecesShown = 1;
  key.phase = 1;
  return key;
}

PiecePlaces twoPieces() {
  PiecePlaces places;
  places.army[0] = {{1, 1, 32, 32}};
  places.army[1] = {{1, 2, 160, 128}};
  return places;
}

// Where OpenGL puts a world point through the key's matrices and viewport.
void projectPoint(const SceneKey& key, double x, double y, double z, double* px, double* py) {
  const double in[4] = {x, y, z, 1};
  double eye[4] = {}, clip[4] = {};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) eye[r] += key.modelview[4 * c + r] * in[c];
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) clip[r] += key.projection[4 * c + r] * eye[c];
  }
  *px = key.viewport[0] + (clip[0] / clip[3] + 1) / 2 * key.viewport[2];
  *py = key.viewport[1] + (clip[1] / clip[3] + 1) / 2 * key.viewport[3];
}

bool covers(const ScreenBox& outer, const ScreenBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

TEST(Damage, AnythingButThePiecesDamagesTheWholePicture) {
  const SceneKey key = lookingDown();
  const PiecePlaces pieces = twoPieces();
  EXPECT_TRUE(game::sceneDamage(false, key, pieces, key, pieces).whole) << "no kept scene";
  const Damage still = game::sceneDamage(true, key, pieces, key, pieces);
  EXPECT_FALSE(still.whole);
  EXPECT_TRUE(still.boxes.empty());

  SceneKey turned = key;
  turned.modelview[12] += 0.001;
  EXPECT_TRUE(game::sceneDamage(true, key, pieces, turned, pieces).whole);
  SceneKey zoomed = key;
  zoomed.fieldOfView = 44;
  EXPECT_TRUE(game::sceneDamage(true, key, pieces, zoomed, pieces).whole);
  SceneKey sought = key;
  sought.seeks = 1;
  EXPECT_TRUE(game::sceneDamage(true, key, pieces, sought, pieces).whole);
  SceneKey resized = key;
  resized.drawableWidth = 1400;
  EXPECT_TRUE(game::sceneDamage(true, key, pieces, resized, pieces).whole);
}

TEST(Damage, AMovedPieceIsBoxedAtBothPlacesStandingAndMirrored) {
  const SceneKey key = lookingDown();
  const PiecePlaces was = twoPieces();
  PiecePlaces now = was;
  now.army[1][0].x += 8;
  const Damage d = game::sceneDamage(true, key, was, key, now);
  ASSERT_FALSE(d.whole);
  ASSERT_FALSE(d.boxes.empty());
  ScreenBox before, after;
  ASSERT_TRUE(game::pieceScreenBox(key, 160, 128, &before));
  ASSERT_TRUE(game::pieceScreenBox(key, 168, 128, &after));
  ScreenBox still;
  ASSERT_TRUE(game::pieceScreenBox(key, 32, 32, &still));
  bool beforeCovered = false, afterCovered = false;
  for (const ScreenBox& b : d.boxes) {
    beforeCovered |= covers(b, before);
    afterCovered |= covers(b, after);
    EXPECT_FALSE(game::boxesMeet(b, still)) << "the still piece far away is not redrawn";
  }
  EXPECT_TRUE(beforeCovered);
  EXPECT_TRUE(afterCovered);

  // Seen at a slant, the box holds the piece's top and the lowest point of
  // its mirror image under the floor (the models reach 3 units around a
  // point 4.35 over the board).
  SceneKey slanted = key;
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  const double mv[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, -96, -40, -200, 1};
  std::copy(mv, mv + 16, slanted.modelview);
  ScreenBox box;
  ASSERT_TRUE(game::pieceScreenBox(slanted, 96, 80, &box));
  for (const double y : {7.35, -7.35}) {
    for (const double dx : {-3.0, 3.0}) {
      for (const double dz : {-3.0, 3.0}) {
        double px = 0, py = 0;
        projectPoint(slanted, 96 + dx, y, 80 + dz, &px, &py);
        EXPECT_TRUE(box.x0 <= px && px < box.x1 && box.y0 <= py && py < box.y1)
            << "y " << y << ": " << px << "," << py;
      }
    }
  }
}

TEST(Damage, ADeathDamagesTheOldPlaceAndAPieceBehindTheEyeTheWhole) {
  const SceneKey key = lookingDown();
  const PiecePlaces was = twoPieces();
  PiecePlaces now = was;
  now.army[0][0].alive = 0;
  const Damage d = game::sceneDamage(true, key, was, key, now);
  ASSERT_FALSE(d.whole);
  ASSERT_EQ(d.boxes.size(), 1u);
  ScreenBox at;
  ASSERT_TRUE(game::pieceScreenBox(key, 32, 32, &at));
  EXPECT_TRUE(covers(d.boxes[0], at));

  // A piece that reaches the eye's plane cannot be boxed.
  SceneKey low = key;
  low.modelview[14] = -4;  // the eye 4 units over the board
  PiecePlaces moved = was;
  moved.army[0][0].x = 96;
  moved.army[0][0].z = 80;
  EXPECT_TRUE(game::sceneDamage(true, low, was, low, moved).whole);

  // Pieces hidden: their moves change nothing drawn.
  SceneKey hidden = key;
  hidden.piecesShown = 0;
  EXPECT_TRUE(game::sceneDamage(true, hidden, was, hidden, now).boxes.empty());
}

TEST(Damage, MergedBoxesCoverWhatTheyMerged) {
  std::vector<ScreenBox> boxes;
  for (int i = 0; i < 9; ++i) boxes.push_back({i * 100, i * 50, i * 100 + 20, i * 50 + 20});
  boxes.push_back({5, 5, 30, 30});  // meets the first
  const std::vector<ScreenBox> merged = game::mergeBoxes(boxes, 4);
  EXPECT_LE(merged.size(), 4u);
  for (const ScreenBox& b : boxes) {
    bool covered = false;
    for (const ScreenBox& m : merged) covered |= covers(m, b);
    EXPECT_TRUE(covered) << b.x0 << "," << b.y0;
  }
  long long area = 0;
  for (const ScreenBox& m : merged) area += game::boxArea(m);
  EXPECT_LT(area, 1024LL * 768) << "merging should not take the whole picture";
}

}  // namespace

// A camera at (x, y, z) looking along -z, level: the modelview only moves
// the world.
SceneKey lookingAlongMinusZ(double x, double y, double z) {
  SceneKey key = lookingDown();
  const double mv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1};
  std::copy(mv, mv + 16, key.modelview);
  return key;
}

// The backdrop is laid first only while the whole scene, its rim and its
// mirror image with it, lies nearer than the backdrop by the margin: the
// board's far edge counts, wherever the eye looks from.
TEST(Damage, TheBackdropIsLaidFirstOnlyWhileTheSceneLiesNearerThanIt) {
  // Square to the floor: the rim's top and the mirror image reach 24 units
  // either side of it.
  SceneKey key = lookingDown();
  EXPECT_TRUE(game::sceneBeforeBackdrop(key, 34, 15));
  key.modelview[14] = -900;  // 900 units from the floor, the scene 924 at most
  EXPECT_TRUE(game::sceneBeforeBackdrop(key, 34, 15));
  key.modelview[14] = -930;
  EXPECT_FALSE(game::sceneBeforeBackdrop(key, 34, 15));
  // Level, looking over the board from its last row's side: the rim beyond
  // row 0 lies 32 units past that row's centre.
  EXPECT_TRUE(game::sceneBeforeBackdrop(lookingAlongMinusZ(100, 10, 900), 12, 10));
  EXPECT_FALSE(game::sceneBeforeBackdrop(lookingAlongMinusZ(100, 10, 930), 12, 10));
  // Looking away from the board, the scene behind the eye is no matter.
  EXPECT_TRUE(game::sceneBeforeBackdrop(lookingAlongMinusZ(100, 10, -900), 34, 15));
}
