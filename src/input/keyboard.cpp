// The keys on GLUT. What a key does to the game is in match/match_control and
// the camera (the seeks of PageUp, PageDown, Home and End among it); this
// file adds what it does to the window: the view, the light of the top view,
// the pointer and the projection, full screen (F11, only in a window), the
// info line (Tab), the programs' drawings (D), and leaving.
#include "input/keyboard.h"

#include <GL/freeglut.h>

#include <cstddef>
#include <cstdlib>

#include "board/board.h"
#include "camera/camera.h"
#include "frame/drawings.h"
#include "frame/view_preset.h"
#include "input/held_keys.h"
#include "input/mouse.h"
#include "match/game_trace.h"
#include "match/match_control.h"
#include "platform/full_screen.h"
#include "state/screen.h"

namespace input {

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;

// A held key acts once: its repeats are dropped here, as presses of a key
// already held (see start-up).
HeldKeys gHeldKeys;

constexpr game::Arrow kArrows[] = {game::kArrowLeft, game::kArrowRight, game::kArrowUp,
                                   game::kArrowDown};

void stopGliding(camera::Camera& eye) {
  eye.sideRate = 0;
  eye.forwardRate = 0;
}

void reloadCameraIf(bool moved) {
  if (moved) camera::updateAndApplyCamera(*game::currentCamera());
}

// The special keys that hold an arrow, and those that seek.
template <typename Action>
struct KeyAction {
  int key;
  Action action;
};
constexpr KeyAction<game::Arrow> kArrowKeys[] = {{GLUT_KEY_LEFT, game::kArrowLeft},
                                                 {GLUT_KEY_RIGHT, game::kArrowRight},
                                                 {GLUT_KEY_UP, game::kArrowUp},
                                                 {GLUT_KEY_DOWN, game::kArrowDown}};
constexpr KeyAction<game::Seek> kSeekKeys[] = {{GLUT_KEY_PAGE_DOWN, game::kNextTurnEnd},
                                               {GLUT_KEY_PAGE_UP, game::kTurnBefore},
                                               {GLUT_KEY_HOME, game::kSetUp},
                                               {GLUT_KEY_END, game::kMatchEnd}};

// The action of `key` in the table, if it has one.
template <typename Action, std::size_t N>
bool actionOf(const KeyAction<Action> (&table)[N], int key, Action* action) {
  for (const KeyAction<Action>& entry : table) {
    if (entry.key == key) {
      *action = entry.action;
      return true;
    }
  }
  return false;
}

}  // namespace

void quit() {
  // Once: the exit below runs freeglut's exit handler, which destroys the
  // window (the game mode's too, once left) and so calls this again as its
  // close callback.
  if (game::quitting == 1) return;
  game::quitting = 1;
  // Only the game mode may have switched freeglut's key repeat off (see
  // start-up), and a window has no game mode to leave.
  if (game::playingInWindow() == 0) glutSetKeyRepeat(GLUT_KEY_REPEAT_DEFAULT);
  releasePointer(0, 0);
  if (game::playingInWindow() == 0) glutLeaveGameMode();
  board::releaseTrails();
  // A trace that could not be written whole was said at the time; the
  // status says it again for whoever started the game.
  std::exit(game::closeGameTrace() ? 0 : 1);
}

void applyViewPreset(game::ViewMode view) {
  // A new view ends the zoom; a fixed view also ends any glide, lets go of
  // the arrows, which would glide it off the board while still held, and
  // has the pointer let go of the camera before the set-up's projection.
  game::setZoomActive(0);
  if (view != game::FreeView) {
    stopGliding(*game::currentCamera());
    for (game::Arrow arrow : kArrows) game::releaseArrow(arrow);
    releasePointerToCentre();
    game::setFreeLookActive(0);
  }
  game::setViewPreset(view);
  glutSetCursor(view == game::FreeView ? GLUT_CURSOR_LEFT_ARROW : GLUT_CURSOR_NONE);
}

void onKeyboard(unsigned char key, int, int) {
  if (pressIsNew(gHeldKeys, key)) actOnKey(key);
}

void actOnKey(unsigned char key) {
  switch (key) {
    case kEnter:
      if (game::pressEnter()) applyViewPreset(game::TopView);
      break;
    case kEscape:
      quit();
      break;
    case kTab:
      game::setInfoLineShown(game::infoLineShown() == 1 ? 0 : 1);
      break;
    case '+':
      game::pressPlus();
      break;
    case '-':
      game::pressMinus();
      break;
    case '1':
      if (game::viewKeysApply()) applyViewPreset(game::TopView);
      break;
    case '2':
      if (game::viewKeysApply()) applyViewPreset(game::ObliqueView);
      break;
    case '3':
      if (game::viewKeysApply()) applyViewPreset(game::FreeView);
      break;
    case '4':
      if (game::viewKeysApply()) applyViewPreset(game::OrbitView);
      break;
    case 'Z':
    case 'z':
      reloadCameraIf(camera::lowerFreeCamera(*game::currentCamera()));
      break;
    case 'X':
    case 'x':
      reloadCameraIf(camera::raiseFreeCamera(*game::currentCamera()));
      break;
    case 'D':
    case 'd':
      game::setDrawingsShown(!game::drawingsShown());
      break;
    default:
      break;
  }
}

void onKeyboardUp(unsigned char key, int, int) { recordRelease(gHeldKeys, key); }

void onSpecialDown(int key, int, int) {
  if (!pressIsNew(gHeldKeys, kSpecialKey + key)) return;
  game::Arrow arrow;
  game::Seek seek;
  if (actionOf(kArrowKeys, key, &arrow)) {
    game::pressArrow(arrow);
  } else if (actionOf(kSeekKeys, key, &seek)) {
    game::pressSeek(seek);
  } else if (key == GLUT_KEY_F11 && game::playingInWindow() == 1) {
    platform::toggleFullScreen();
  }
}

void onSpecialUp(int key, int, int) {
  recordRelease(gHeldKeys, kSpecialKey + key);
  game::Arrow arrow;
  switch (key) {
    case GLUT_KEY_F1: {
      // A match started from the first entry screen has no view yet: it gets
      // the one Enter gives, not the close-up of the start-up camera.
      const bool firstView = game::viewMode() == game::NoPreset;
      game::startMatch();
      if (firstView) applyViewPreset(game::TopView);
      break;
    }
    case GLUT_KEY_F2:
      // The entry screen is not steered: the mouse lets go of the camera.
      if (game::gamePhase() != game::NodeEntry) {
        releasePointerToCentre();
        game::setFreeLookActive(0);
        game::setZoomActive(0);
      }
      game::pressReturnToEntry();
      break;
    case GLUT_KEY_F5:
      game::togglePause();
      break;
    default:
      if (actionOf(kArrowKeys, key, &arrow)) game::releaseArrow(arrow);
      break;
  }
}

}  // namespace input
