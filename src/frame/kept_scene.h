// The scene kept from frame to frame: the 3D picture drawn into a
// framebuffer of its own, with colour and depth, the size of the window,
// redrawn each frame only within the frame's damage (frame/damage.h) and
// then copied to the window, or to velmora-record's framebuffer, where the
// overlay is drawn over it. VELMORA_REDRAW=full in the environment draws
// every frame whole, straight into the window, as the reference;
// VELMORA_REDRAW=check keeps the scene and, after each kept frame is copied,
// draws it whole in its place, to compare the two.
#pragma once

namespace game {

// False when VELMORA_REDRAW=full asks for every frame drawn whole.
bool partialRedraw();

// Brings the kept scene up to date for this frame, with the camera, lights
// and culling in place as drawScenePass expects them and the framebuffer
// being drawn cleared, and copies it into the picture's viewport there.
void drawKeptScene();

// The kept scene no longer stands for any frame: the next is drawn whole.
void forgetKeptScene();

// The board's display lists were compiled again.
void noteSceneListsBuilt();

}  // namespace game
