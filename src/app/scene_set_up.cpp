// The scene's set-up steps.
#include "app/scene_set_up.h"

#include "camera/camera.h"
#include "render/board_scene.h"
#include "render/gl_setup.h"
#include "render/piece_models.h"
#include "render/textures.h"
#include "state/game_state.h"

namespace app {

namespace {

constexpr int kFrameDelayMs = 16;
constexpr float kStartHeight = 30;

}  // namespace

void createCamera() {
  // The camera is a function-local static: it is made on the first call and shared through
  // game::setCurrentCamera.
  static camera::Camera theCamera = camera::createCamera();
  game::setCurrentCamera(&theCamera);
  // The height is set before the camera is applied, so the first view uses it.
  camera::setCameraHeight(kStartHeight);
  camera::updateAndApplyCamera(theCamera);
}

void setUpRendering() {
  game::frameDelayMs = kFrameDelayMs;
  render::initRendering();
}

void loadPictures() {
  render::loadTextureTable();
  render::buildBackdropList();
  render::buildRingDiskList();
  render::buildPieceModels();
}

}  // namespace app
