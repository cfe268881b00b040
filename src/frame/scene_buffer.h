// A framebuffer of colour and depth the size of the window, where a part of
// the picture is drawn ahead of the frame that shows it, and its copy into
// the picture. Mesa's rasterizer draws a window's own framebuffer with its
// rows top to bottom, a framebuffer object's bottom to top, and the two place
// a triangle's edge pixels differently (the viewport turned over, another
// edge rule). So what is kept for a window is drawn as the window is: with
// the clip origin at the upper left, which stores it upside down in a
// mirrored viewport, and it is turned over again when copied.
#pragma once

#include "frame/damage.h"

namespace game {

struct SceneBuffer {
  unsigned int framebuffer = 0;
  unsigned int renderbuffers[2] = {};  // colour, depth
  int width = 0;
  int height = 0;
};

// Gives the buffer 8-bit colour and a depth buffer of this size, made anew
// (`remade` then true) when it had another. False if OpenGL will not make it.
// The framebuffer bound for drawing stays bound.
bool sizeSceneBuffer(SceneBuffer& buffer, int width, int height, bool* remade);

// Binds the buffer for drawing with the key's viewport, upside down for a
// window's picture; the end puts the viewport and the clip origin back, and
// leaves the binding to the caller.
void beginSceneBufferDrawing(const SceneBuffer& buffer, const SceneKey& key, bool upsideDown);
void endSceneBufferDrawing(const SceneKey& key, bool upsideDown);

// A box of the window as it lies in the buffer.
ScreenBox sceneBufferBox(const ScreenBox& box, int height, bool upsideDown);

// Copies the key's viewport of the buffer into the same place of the
// framebuffer `target`, turned over for a window's, and binds `target` for
// drawing and `reading` for reading again.
void copySceneBuffer(const SceneBuffer& buffer, const SceneKey& key, bool upsideDown,
                     unsigned int target, unsigned int reading);

}  // namespace game
