// The lasting parts of the game's picture, set up in the same order by the
// game and by velmora-record once each has an OpenGL context: the camera at
// its start-up view, then the OpenGL state and lights with the font, then
// the pictures, the backdrop and the piece models.
#pragma once

namespace app {

// The one camera, looking at the start-up view.
void createCamera();

// The frames' pacing and the OpenGL state, the lights and the font.
void setUpRendering();

// The seven pictures as textures, the backdrop's, the rings' and the
// pieces' display lists. A missing picture ends the program.
void loadPictures();

}  // namespace app
