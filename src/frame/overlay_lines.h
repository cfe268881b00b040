// The lines of text the user sees, as a table: the entry screen, the prompt
// between turns with the speed and the side to move, and the winner (and
// why the loser forfeited, where a program of the user's played it), or the
// side whose program is thinking; and the
// info line a watcher may show, with the match's name, turn and pieces alive,
// which the window's title repeats. Which lines a state shows, and their
// text, without any drawing.
#pragma once

#include <string>

namespace game {

struct OverlayLine {
  bool (*shown)();     // whether the current state shows the line
  const char* format;  // printf format; takes the line's value, if any
  enum Value { kNoValue, kMoveSpeed, kNodeCount, kSideThinking, kForfeit } value;
  float x, y, z;         // top-left corner of the first character, eye space
  bool banner = false;   // stands on the dark band of the winner's lines
  bool centred = false;  // x is worked out from the text's width, about 0
};

// The lines in the order they are drawn.
extern const OverlayLine kOverlayLines[];
extern const int kOverlayLineCount;

// Formats the line into textBuffer with its value from the current state.
void formatOverlayLine(const OverlayLine& line);

// The info line is drawn small in the top-left corner, left of the turn
// line, in the overlay's plane: it scales with the field of view and the
// window as the game's own lines do, so it never meets them.
struct InfoLinePlace {
  float x, y, z;  // top-left corner of the first character, eye space
  float scale;    // of the font's size
};
extern const InfoLinePlace kInfoLine;

// Formats the info line into textBuffer: "Partida 120/7eddc1d1E   Turno 12
// Piramides 18   Esferas 15" for a match on screen (the turn being played, or
// the last one played while Enter is awaited), "Partida 120/7eddc1d1E" on the
// entry screen when a named match is queued. False, with textBuffer left
// alone, when it is hidden or has nothing to say.
bool formatInfoLine();

// The window's title: "Velmora - 120 nodos - 7eddc1d1E" for a match on
// screen or queued, else "Velmora".
std::string windowTitle();

}  // namespace game
