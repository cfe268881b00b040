// One frame: the camera, the lights, the game's frame steps (frame_logic.h)
// between the drawing of the scene and of the overlay, the pacing, and the
// swap. The steps that change the game are the simulator's very own. The
// scene is the kept one, redrawn where it changed (kept_scene.h), or with
// VELMORA_REDRAW=full drawn whole into the window.
#include "frame/display_frame.h"

#include <GL/gl.h>

#include "board/board.h"
#include "camera/camera.h"
#include "frame/kept_scene.h"
#include "frame/overlay.h"
#include "frame/scene_pass.h"
#include "frame/view_preset.h"
#include "match/army_players.h"
#include "match/frame_logic.h"
#include "match/game_trace.h"
#include "match/match_timeline.h"
#include "render/gl_setup.h"
#include "state/game_state.h"
#include "state/window_system.h"

namespace game {

namespace {

// What is left of the wait beyond this is lent to the look-ahead of the
// match's turns (match/match_timeline.h), a turn at a time.
constexpr int kLookAheadMarginMs = 3;

// Returns once at least delayMs milliseconds of the window system's clock
// (state/window_system.h) have passed since `stamp`. It sleeps through the
// wait rather than spinning on the clock, which would keep a core busy: in
// one sleep up to the last millisecond, then in naps of a tenth of one,
// since the clock counts whole milliseconds and the moment it turns over is
// not known in advance. Turns of the look-ahead come first while there is
// time for them.
void waitSince(int stamp, int delayMs) {
  // What the programs playing sides have answered since the last frame.
  pollArmyPrograms();
  bool lookingAhead = true;
  for (;;) {
    const int left = delayMs - (window_system::elapsedMs() - stamp);
    if (left <= 0) return;
    if (lookingAhead && left > kLookAheadMarginMs) {
      lookingAhead = computeNextTurn();
      continue;
    }
    window_system::pauseFor(left > 1 ? (left - 1) * 1000000L : 100000L);
  }
}

void prepareOverlayState() {
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
}

void restoreSceneState() {
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace

void displayFrame() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (quitting == 1) {
    board::releaseTrails();
    return;
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const bool partial = partialRedraw();
  if (!partial) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  viewStep();
  camera::Camera& eye = *currentCamera();
  if (camera::cameraInMotion(eye)) camera::updateAndApplyCamera(eye);
  render::placeLights();
  glEnable(GL_CULL_FACE);

  frameMovementStep();
  if (gamePhase() == NodeEntry) {
    if (partial) forgetKeptScene();
  } else if (partial) {
    drawKeptScene();
  } else {
    drawScenePass();
  }
  // Hands the scene to the rasterizer now, so that it is drawn while this
  // frame waits out its delay rather than after it.
  glFlush();

  const int stamp = window_system::elapsedMs();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  waitSince(stamp, frameDelayMs);

  prepareOverlayState();
  frameTurnStep();
  drawOverlay();
  restoreSceneState();

  frameWinnerStep();
  followShownMatch();
  traceFrame();
  board::releaseTrails();
  window_system::swapBuffers();
}

}  // namespace game
