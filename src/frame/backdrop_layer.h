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

// Whether the backdrop may be laid first is sceneBeforeBackdrop's
// (frame/damage.h).

// Copies the backdrop into the viewport of the framebuffer bound for drawing,
// `upsideDown` when it is a window's, and binds it again. False when the
// backdrop cannot be kept: the frame then draws it.
bool layBackdrop(const SceneKey& key, bool upsideDown);

}  // namespace game
