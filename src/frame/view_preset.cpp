// The set-ups' light and projection, and the orbit's clock.
#include "frame/view_preset.h"

#include <GL/gl.h>

#include "board/board.h"
#include "camera/camera.h"
#include "camera/projection.h"
#include "state/screen.h"
#include "state/window_system.h"

namespace game {

namespace {

// Set when orbit view is chosen; viewStep measures the orbit's seconds from it.
int gOrbitStartMs = 0;
bool gGlideTour = false;
int gGlideStartMs = 0;
constexpr int kGlideLegMs = 1000;

struct BoardSize {
  int columns = 0;
  int rows = 0;
};

BoardSize boardSize() {
  const board::Board* board = board::currentBoard();
  // Without a board, the size passed to the poses is 0 by 0.
  return board != nullptr ? BoardSize{board->columns, board->rows} : BoardSize{};
}

}  // namespace

void setViewPreset(ViewMode view) {
  camera::Camera& eye = *currentCamera();
  const BoardSize size = boardSize();
  camera::placeCamera(eye, camera::presetPose(view, size.columns, size.rows));
  camera::updateAndApplyCamera(eye);
  // Light 5 is on only in the top view.
  if (view == TopView) {
    glEnable(GL_LIGHT5);
  } else {
    glDisable(GL_LIGHT5);
  }
  setViewMode(view);
  if (view == OrbitView) gOrbitStartMs = window_system::elapsedMs();
  // The free view keeps its zoomed field of view; every other view goes back to 45 and reshapes.
  if (view == FreeView) return;
  fieldOfView = 45;
  camera::reshape(kScreenWidth, kScreenHeight);
}

void setGlideTour(bool on) {
  gGlideTour = on;
  gGlideStartMs = window_system::elapsedMs();
}

void glideStep() {
  // Each leg lasts 1000 ms in a cycle of four. At 2500 ms the leg is 2, so only the down arrow is
  // held.
  const int leg = (window_system::elapsedMs() - gGlideStartMs) / kGlideLegMs % 4;
  arrowUpHeld = leg == 0;
  arrowLeftHeld = leg == 1;
  arrowDownHeld = leg == 2;
  arrowRightHeld = leg == 3;
}

void viewStep() {
  // The glide holds arrows only while the free camera is active.
  if (gGlideTour && viewMode() == FreeView) glideStep();
  if (viewMode() != OrbitView) return;
  const BoardSize size = boardSize();
  const double seconds = (window_system::elapsedMs() - gOrbitStartMs) / 1000.0;
  camera::Camera& eye = *currentCamera();
  camera::placeCamera(eye, camera::orbitPose(size.columns, size.rows, seconds));
  camera::applyCamera(eye);
}

}  // namespace game
