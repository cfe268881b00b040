// The camera's arithmetic: angles, the glide of the free camera, the presets
// and the pointer's turn and zoom. Every value is single precision, rounded
// at each store, so a held key gives the same path on every machine.
#include <algorithm>
#include <cmath>

#include "camera/camera.h"
#include "state/game_state.h"

namespace camera {

namespace {

constexpr float kPi = 3.1415927f;
// With a key held, each frame gains 0.5 and then loses 0.3, so the rate climbs by 0.2 a frame. It
// peaks at 5.5, moving the eye 2.75 units a frame, and settles at 5.2 after the decay.
constexpr float kRateStep = 0.5f;   // gained per frame while an arrow is held
constexpr float kRateDecay = 0.3f;  // lost per frame while gliding
constexpr float kMaxRate = 5.5f;
// Pointer arithmetic is in double precision, rounded once when stored.
constexpr double kDegreesPerPixel = 0.06;
constexpr double kPixelsPerZoomDegree = 20.0;
constexpr float kNarrowestView = 5.0f;
constexpr float kWidestView = 45.0f;
constexpr float kLowestFreeHeight = 50.0f;
constexpr float kHighestFreeHeight = 950.0f;
constexpr float kHeightStep = 5.0f;
constexpr double kOrbitSeconds = 60;

bool inFreeView() { return game::viewMode() == game::FreeView; }

}  // namespace

Camera createCamera() { return Camera{}; }

void setCameraHeight(float height) { game::currentCamera()->y = height; }

// Both loops handle any number of whole turns, so a yaw of -30 becomes 330 and 725 becomes 5.
void normalizeAngles(Camera& c) {
  if (c.pitch > 90) {
    c.pitch = 90;
  } else if (c.pitch < -90) {
    c.pitch = -90;
  }
  while (c.yaw < 0) c.yaw += 360;
  while (c.yaw >= 360) c.yaw -= 360;
}

void rotateCamera(Camera& c, float dYaw, float dPitch, float dRoll) {
  c.yaw += dYaw;
  c.pitch += dPitch;
  c.roll += dRoll;
  normalizeAngles(c);
}

// Forward at yaw 0 is towards -z, and an angle of 90 moves the eye towards -x. Only half the
// distance is applied, so a rate of 5.5 moves 2.75 units.
void stepCamera(Camera& c, float distance, float angle) {
  const float a = (c.yaw + angle) * kPi / 180.0f;
  c.x += -std::sin(a) * distance * 0.5f;
  c.z += -std::cos(a) * distance * 0.5f;
}

// Holding opposite keys cancels their gain. After a key is released, the rate keeps moving the eye
// as it decays, for example 5.2, 4.9 and so on, until it is clamped to 0.
void updateMotion(Camera& c) {
  if (game::arrowUpHeld) c.forwardRate = std::min(c.forwardRate + kRateStep, kMaxRate);
  if (game::arrowDownHeld) c.forwardRate = std::max(c.forwardRate - kRateStep, -kMaxRate);
  if (game::arrowLeftHeld) c.sideRate = std::min(c.sideRate + kRateStep, kMaxRate);
  if (game::arrowRightHeld) c.sideRate = std::max(c.sideRate - kRateStep, -kMaxRate);
  if (c.forwardRate > 0) {
    stepCamera(c, c.forwardRate, 0);
    c.forwardRate = std::max(c.forwardRate - kRateDecay, 0.0f);
  }
  if (c.forwardRate < 0) {
    stepCamera(c, -c.forwardRate, 180);
    c.forwardRate = std::min(c.forwardRate + kRateDecay, 0.0f);
  }
  if (c.sideRate > 0) {
    stepCamera(c, c.sideRate, 90);
    c.sideRate = std::max(c.sideRate - kRateDecay, 0.0f);
  }
  if (c.sideRate < 0) {
    stepCamera(c, -c.sideRate, 270);
    c.sideRate = std::min(c.sideRate + kRateDecay, 0.0f);
  }
}

bool cameraInMotion(const Camera& c) {
  return c.forwardRate != 0 || c.sideRate != 0 || game::arrowLeftHeld == 1 ||
         game::arrowRightHeld == 1 || game::arrowUpHeld == 1 || game::arrowDownHeld == 1;
}

Pose presetPose(int viewMode, int columns, int rows) {
  const float c = static_cast<float>(columns);
  const float r = static_cast<float>(rows);
  // Integer halves of the board size set the heights, while the real halves set the centre. The
  // term 16 * (c / 2) - 8 is the midpoint between the node 0 and node columns - 1 centres. For 12
  // x 10 this gives x 88, a top view height of 226 at z 72, and an oblique view height of 204 at z
  // 242.
  const float halfColumns = static_cast<float>(columns / 2);
  const float halfRows = static_cast<float>(rows / 2);
  const float boardCentreX = 16 * (c * 0.5f) - 8;
  switch (viewMode) {
    case game::TopView:
      return {boardCentreX, 21 * halfColumns + 20 * halfRows, 16 * (r * 0.5f) - 8, 0, -90, 0};
    case game::ObliqueView:
      return {boardCentreX, 19 * halfColumns + 18 * halfRows, 50 * (r * 0.5f) - 8, 0, -51.12f, 0};
    case game::OrbitView:
      return orbitPose(columns, rows, 0);
    // The free view starts from a fixed pose whatever the board size.
    default:
      return {88.2f, 170, 239, 0, -48.6f, 0};
  }
}

Pose orbitPose(int columns, int rows, double seconds) {
  const Pose oblique = presetPose(game::ObliqueView, columns, rows);
  // For 12 x 10, the radius is 242 - 72 = 170. At 0 seconds the camera stands where the oblique
  // pose does. At 15 seconds it is at x 258, z 72. The subtraction of floor keeps the yaw in [0,
  // 360) for any time. The pitch aims at the board centre at floor height, about -50.2 degrees
  // here.
  const double centreZ = 16 * (rows * 0.5) - 8;
  const double radius = oblique.z - centreZ;
  const double turns = seconds / kOrbitSeconds;
  const double yaw = 360 * (turns - std::floor(turns));
  constexpr double pi = 3.141592653589793;
  const double a = yaw * pi / 180;
  Pose p;
  p.x = static_cast<float>(oblique.x + radius * std::sin(a));
  p.y = oblique.y;
  p.z = static_cast<float>(centreZ + radius * std::cos(a));
  p.yaw = static_cast<float>(yaw);
  p.pitch = static_cast<float>(-std::atan2(static_cast<double>(oblique.y), radius) * 180 / pi);
  return p;
}

void placeCamera(Camera& c, const Pose& pose) {
  c.x = pose.x;
  c.y = pose.y;
  c.z = pose.z;
  c.yaw = pose.yaw;
  c.pitch = pose.pitch;
  c.roll = pose.roll;
}

// The bound is checked before the step, so a height of 52 is lowered once more, to 47.
bool lowerFreeCamera(Camera& c) {
  if (c.y <= kLowestFreeHeight || !inFreeView()) return false;
  c.y -= kHeightStep;
  return true;
}

bool raiseFreeCamera(Camera& c) {
  if (c.y >= kHighestFreeHeight || !inFreeView()) return false;
  c.y += kHeightStep;
  return true;
}

// Moving the pointer 10 pixels right turns the yaw by -0.6 degrees, to the right. Moving it down
// lowers the pitch.
bool turnByPointer(int x, int y) {
  if (game::pointerCaptured == 0) return false;
  const int dx = x - game::pointerCentreX;
  const int dy = y - game::pointerCentreY;
  if (dx == 0 && dy == 0) return false;  // the event of our own warp back
  rotateCamera(*game::currentCamera(), static_cast<float>(-kDegreesPerPixel * dx),
               static_cast<float>(-kDegreesPerPixel * dy), 0);
  return true;
}

// Only the vertical offset zooms, 20 pixels per degree. The horizontal offset only counts towards
// the early return. For example, 44.5 plus 40 pixels down gives 46.5, which is clamped to 45.
bool zoomByPointer(int x, int y) {
  if (game::pointerCaptured == 0) return false;
  const int dx = x - game::pointerCentreX;
  const int dy = y - game::pointerCentreY;
  if (dx == 0 && dy == 0) return false;
  game::fieldOfView = static_cast<float>(game::fieldOfView + dy / kPixelsPerZoomDegree);
  if (game::fieldOfView < kNarrowestView) {
    game::fieldOfView = kNarrowestView;
  } else if (game::fieldOfView > kWidestView) {
    game::fieldOfView = kWidestView;
  }
  return true;
}

}  // namespace camera
