// The front end of the game itself, on OpenGL and the window system.
#include "board/board.h"
#include "camera/projection.h"
#include "frame/kept_scene.h"
#include "render/board_scene.h"
#include "state/frontend.h"
#include "state/screen.h"
#include "state/window_system.h"

namespace frontend {

void rebuildBoardScene() {
  if (frontEndFollows() == 0) return;
  render::buildBoardScene(*board::currentBoard());
  game::noteSceneListsBuilt();
}

void restoreEntryView() {
  if (frontEndFollows() == 0) return;
  window_system::setCursor(window_system::Cursor::kNone);
  camera::reshape(game::kScreenWidth, game::kScreenHeight);
}

}  // namespace frontend
