// The 3D picture of a match, once per frame: the floor with the mirror image
// of the pieces and walls under it, the pieces and walls, the backdrop, the
// markers and the rim. The whole pass is the reference picture, call for
// call; the kept scene's passes leave out what would change no pixel of the
// framebuffer they draw in.
#pragma once

namespace game {

// The height the pieces and walls are lifted by, standing; mirrored, they
// hang as far under the floor.
constexpr float kScenePieceLift = 2.0f;

// Expects the camera's view on the modelview stack, the lights placed for
// the frame, face culling on and clear buffers. Leaves lighting, texturing,
// culling and the depth test on, blending, light 6, the stencil test and
// clip plane 0 off, and the modelview stack as it found it.
void drawScenePass();

// What a pass may leave out. Every state the whole pass sets is still set, so
// that what follows draws the same.
struct SceneCuts {
  // The framebuffer has no stencil buffer: the floor's mark in it, drawn with
  // the colour writes off and no depth test, would change nothing.
  bool stencilMark = false;
  // The backdrop, as drawBackdropAlone draws it, is in the framebuffer
  // already, and the whole scene lies nearer the eye than the backdrop:
  // where no part of the scene is, the whole pass would have drawn the
  // backdrop over the clear colour. The floor's area is taken back to the
  // clear colour in place of the stencil mark (and marked in a stencil
  // buffer as the mark would be), so that the translucent floor is laid over
  // what the whole pass lays it over, and the backdrop is not drawn again.
  bool backdrop = false;
  // Each piece's colour comes with the vertices of a model compiled in it
  // (render::useColouredModels), not as a change of the current colour
  // before the piece: the same values reach the same vertices, and the
  // colour left current after the pieces is the same. The kept scene does
  // not ask for it now: a pixel of a piece came out a unit or two off, now
  // and then, for a reason not yet found.
  bool colourChanges = false;
};

void drawScenePass(const SceneCuts& cuts);

// The backdrop alone, in the state the whole pass draws it in, into a
// framebuffer cleared to the frame's clear colour.
void drawBackdropAlone();

}  // namespace game
