// The frame's damage: the scene key compared whole, the pieces one by one,
// each changed piece's model boxed in the world and projected as OpenGL
// projects it.
#include "frame/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "armies/armies.h"
#include "frame/scene_pass.h"
#include "render/piece_models.h"
#include "state/game_state.h"

namespace game {

namespace {

// Beyond the model's own reach, for the rounding of the edges drawn.
constexpr int kMarginPixels = 3;

// A corner nearer the eye's plane than this is not placed on the screen.
constexpr double kNearestW = 1e-6;

// Boxes closer than this many pixels of area lost are merged at once.
constexpr long long kMergeSlack = 64 * 64;

// The scene's reach beyond the tiles' centres (the rim's outer faces lie 24
// units out), above the floor (the rim's top at 16.2, a piece's at 9.35) and,
// mirrored, below it; and the margin kept from the backdrop, worth a great
// many steps of a 24-bit depth buffer at that distance.
constexpr double kSceneReach = 32;
constexpr double kSceneHeight = 24;
constexpr double kBackdropMargin = 50;

struct Point {
  double x, y;
};

// Column-major, as OpenGL keeps them.
void transform(const double m[16], const double in[4], double out[4]) {
  for (int r = 0; r < 4; ++r) {
    out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
  }
}

bool project(const SceneKey& key, double x, double y, double z, Point* at) {
  const double world[4] = {x, y, z, 1};
  double eye[4];
  double clip[4];
  transform(key.modelview, world, eye);
  transform(key.projection, eye, clip);
  if (!(clip[3] > kNearestW)) return false;
  const int* vp = key.viewport;
  at->x = vp[0] + (clip[0] / clip[3] + 1) * 0.5 * vp[2];
  at->y = vp[1] + (clip[1] / clip[3] + 1) * 0.5 * vp[3];
  return std::isfinite(at->x) && std::isfinite(at->y);
}

// The box of a world-space block, false if a corner cannot be projected.
bool blockBox(const SceneKey& key, const double low[3], const double high[3], ScreenBox* box) {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    Point p{};
    if (!project(key, (corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                 (corner & 4) ? high[2] : low[2], &p)) {
      return false;
    }
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Far off the screen a box is clipped anyway; keep the numbers in range.
  const double limit = 1 << 24;
  box->x0 = static_cast<int>(std::floor(std::max(x0, -limit))) - kMarginPixels;
  box->y0 = static_cast<int>(std::floor(std::max(y0, -limit))) - kMarginPixels;
  box->x1 = static_cast<int>(std::ceil(std::min(x1, limit))) + 1 + kMarginPixels;
  box->y1 = static_cast<int>(std::ceil(std::min(y1, limit))) + 1 + kMarginPixels;
  return true;
}

ScreenBox unite(const ScreenBox& a, const ScreenBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

ScreenBox clipped(const ScreenBox& b, const int viewport[4]) {
  return {std::max(b.x0, viewport[0]), std::max(b.y0, viewport[1]),
          std::min(b.x1, viewport[0] + viewport[2]), std::min(b.y1, viewport[1] + viewport[3])};
}

bool empty(const ScreenBox& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// What merging two boxes adds to the area drawn.
long long mergeCost(const ScreenBox& a, const ScreenBox& b) {
  return boxArea(unite(a, b)) - boxArea(a) - boxArea(b);
}

void appendArmy(const std::vector<armies::Piece>& army, std::vector<PiecePlace>& into) {
  const int count = std::min(nodeCount() / 5, static_cast<int>(army.size()));
  into.clear();
  for (int i = 0; i < count; ++i) {
    const armies::Piece& p = army[static_cast<std::size_t>(i)];
    into.push_back({p.alive, p.role, p.x, p.z});
  }
}

}  // namespace

bool boxesMeet(const ScreenBox& a, const ScreenBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

long long boxArea(const ScreenBox& b) {
  return empty(b) ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
}

bool operator==(const SceneKey& a, const SceneKey& b) {
  return std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
         std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
         std::equal(a.viewport, a.viewport + 4, b.viewport) && a.drawableWidth == b.drawableWidth &&
         a.drawableHeight == b.drawableHeight && a.phase == b.phase &&
         a.piecesShown == b.piecesShown && a.nodeCount == b.nodeCount && a.lightsOn == b.lightsOn &&
         std::memcmp(a.cameraPlace, b.cameraPlace, sizeof a.cameraPlace) == 0 &&
         std::memcmp(&a.fieldOfView, &b.fieldOfView, sizeof a.fieldOfView) == 0 &&
         a.matchesSetUp == b.matchesSetUp && a.seeks == b.seeks && a.listsBuilt == b.listsBuilt;
}

bool operator==(const PiecePlace& a, const PiecePlace& b) {
  return a.alive == b.alive && a.role == b.role && std::memcmp(&a.x, &b.x, sizeof a.x) == 0 &&
         std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
}

PiecePlaces currentPiecePlaces() {
  PiecePlaces places;
  appendArmy(armies::armyPiramides, places.army[0]);
  appendArmy(armies::armyEsferas, places.army[1]);
  return places;
}

bool pieceScreenBox(const SceneKey& key, float x, float z, ScreenBox* box) {
  // Standing, the scene's lift and the model's; mirrored, the same heights
  // turned over under the floor.
  const double r = render::kPieceReach;
  const double top = kScenePieceLift + render::kModelLift + r;
  const double bottom = kScenePieceLift + render::kModelLift - r;
  const double standingLow[3] = {x - r, bottom, z - r};
  const double standingHigh[3] = {x + r, top, z + r};
  const double mirroredLow[3] = {x - r, -top, z - r};
  const double mirroredHigh[3] = {x + r, -bottom, z + r};
  ScreenBox standing, mirrored;
  if (!blockBox(key, standingLow, standingHigh, &standing) ||
      !blockBox(key, mirroredLow, mirroredHigh, &mirrored)) {
    return false;
  }
  *box = clipped(unite(standing, mirrored), key.viewport);
  return true;
}

bool worldBlockOnScreen(const SceneKey& key, const double low[3], const double high[3],
                        ScreenBox* box) {
  ScreenBox block;
  if (!blockBox(key, low, high, &block)) return false;
  *box = clipped(block, key.viewport);
  return true;
}

Damage sceneDamage(bool keptValid, const SceneKey& keptKey, const PiecePlaces& keptPieces,
                   const SceneKey& key, const PiecePlaces& pieces) {
  Damage damage;
  if (!keptValid || !(keptKey == key)) return damage;
  damage.whole = false;
  if (key.piecesShown != 1) return damage;
  std::vector<ScreenBox> boxes;
  for (int side = 0; side < 2; ++side) {
    const std::vector<PiecePlace>& was = keptPieces.army[side];
    const std::vector<PiecePlace>& now = pieces.army[side];
    if (was.size() != now.size()) return Damage{};
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (was[i] == now[i]) continue;
      for (const PiecePlace* p : {&was[i], &now[i]}) {
        if (p->alive != 1) continue;
        ScreenBox box;
        if (!pieceScreenBox(key, p->x, p->z, &box)) return Damage{};
        if (!empty(box)) boxes.push_back(box);
      }
    }
  }
  damage.boxes = std::move(boxes);
  return damage;
}

std::vector<ScreenBox> mergeBoxes(std::vector<ScreenBox> boxes, int most) {
  for (;;) {
    std::size_t bestA = 0, bestB = 0;
    long long bestCost = -1;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const long long cost = boxesMeet(boxes[a], boxes[b]) ? 0 : mergeCost(boxes[a], boxes[b]);
        if (bestCost < 0 || cost < bestCost) {
          bestCost = cost;
          bestA = a;
          bestB = b;
        }
      }
    }
    const bool tooMany = static_cast<int>(boxes.size()) > most;
    if (bestCost < 0 || (bestCost > kMergeSlack && !tooMany)) return boxes;
    boxes[bestA] = unite(boxes[bestA], boxes[bestB]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
}

bool sceneBeforeBackdrop(const SceneKey& key, int columns, int rows) {
  const double low[3] = {-kSceneReach, -kSceneHeight, -kSceneReach};
  const double high[3] = {16.0 * columns + kSceneReach, kSceneHeight, 16.0 * rows + kSceneReach};
  const double* m = key.modelview;
  double farthest = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) ? high[0] : low[0];
    const double y = (corner & 2) ? high[1] : low[1];
    const double z = (corner & 4) ? high[2] : low[2];
    // The eye looks along -z: a point's distance along the view is -z.
    farthest = std::max(farthest, -(m[2] * x + m[6] * y + m[10] * z + m[14]));
  }
  return farthest < kBackdropDistance - kBackdropMargin;
}

}  // namespace game
