// What the programs playing the sides drew, over the board: for the turn on
// screen (the one being played, or the one just played while Enter is
// awaited), its program's marks as rings round their nodes and its arrows
// as lines raised a little above the board with a head, in the scene; its
// notes in a small panel of the side's colour in the picture's bottom-left
// corner. D shows
// and hides them. In the kept scene a drawing that comes, changes or goes
// is damage, as a piece that moves is.
#pragma once

#include <vector>

#include "frame/damage.h"
#include "player/drawings.h"

namespace game {

// Whether drawings are shown: on at the game's start, off in the
// recorder's unless --drawings asks.
bool drawingsShown();
void setDrawingsShown(bool shown);

// The marks and arrows the scene draws now, in their order: none while they
// are hidden, outside a match, or for a turn no program drew on.
struct ShapesShown {
  int columns = 0;  // of the board they lie on
  std::vector<player::Drawing> shapes;
};
ShapesShown currentShapes();
bool operator==(const ShapesShown& a, const ShapesShown& b);

// Adds to `damage` (a damage of boxes, not of the whole picture) the
// screen boxes of the shapes kept that are not shown now and of those shown
// now that were not kept.
void addShapeDamage(const SceneKey& key, const ShapesShown& kept, const ShapesShown& now,
                    Damage* damage);

// Draws the shapes shown, last in the scene pass, unlit and in their
// palette's colours; no OpenGL call at all while none is shown. Leaves the
// state as the scene pass leaves it.
void drawShapes();

// Draws the notes of the turn on screen in their panel, in the overlay's
// state; nothing while there are none to show.
void drawNotes();

}  // namespace game
