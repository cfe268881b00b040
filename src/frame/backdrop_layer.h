// The backdrop kept for the frames in motion. It is drawn under an identity
// modelview, so it stands still in the picture however the camera moves; and
// where the whole scene lies nearer the eye than the backdrop
// (sceneBeforeBackdrop, frame/damage.h), the whole pass lays it only where
// nothing of the scene is, over the clear colour. A frame in motion draws the
// very same quad through the same matrices, so that it covers the same pixels
// and passes the depth test on the same ones, but takes each pixel's colour
// from the backdrop drawn once over the clear colour into a texture the size
// of the window: a texel a pixel, sampled nearest, replacing, unblended,
// rather than the picture filtered and blended anew. The texture is drawn
// again when the projection, the viewport, the window's size, whether pieces
// are shown or the framebuffer's orientation change.
#pragma once

#include "frame/damage.h"

namespace game {

struct BackdropLayer {
  unsigned int texture = 0;
  // From the backdrop quad's texture coordinates to those of the texel under
  // each pixel, column-major.
  float textureMatrix[16] = {};
};

// The layer for this key and a framebuffer drawn `upsideDown` (a window's),
// drawn first if need be; the framebuffer bound for drawing is bound again.
// False when it cannot be kept: the frame then draws the backdrop itself.
bool backdropLayer(const SceneKey& key, bool upsideDown, BackdropLayer* layer);

}  // namespace game
