// The backdrop kept ahead of the frames in motion. It is drawn under an
// identity modelview, so it stands still in the picture however the camera
// moves; and where the whole scene lies nearer the eye than the backdrop, the
// backdrop shows exactly where nothing of the scene is drawn, as it would on
// the clear colour alone. Such a frame copies the backdrop, drawn once into
// a buffer of its own, into the picture first, and the scene pass then
// leaves it out (SceneCuts::backdrop). The buffer is drawn again when the
// projection, the viewport, the window's size, whether pieces are shown or
// the framebuffer's orientation change.
#pragma once

#include "frame/damage.h"

namespace game {

// How far from the eye, along its view, the backdrop lies.
constexpr double kBackdropDistance = 1000;

// Whether every point of the scene of a board of columns x rows, the pieces
// and walls standing and mirrored, the rim and the floor, lies nearer the
// eye, along its view, than the backdrop, with a margin to spare for the
// depth buffer's rounding.
bool sceneBeforeBackdrop(const SceneKey& key, int columns, int rows);

// Copies the backdrop into the viewport of the framebuffer bound for drawing,
// `upsideDown` when it is a window's, and binds it again. False when the
// backdrop cannot be kept: the frame then draws it.
bool layBackdrop(const SceneKey& key, bool upsideDown);

}  // namespace game
