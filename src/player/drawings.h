// What a program may draw on the board with its answer to a turn: a mark on
// a node, an arrow from one node to another, a note of text. Drawings never
// change the match: a drawing that cannot be drawn, or one past an answer's
// limits, is left out (and said once a match), never a forfeit. The same
// reading serves a program's lines and a trace's, so that a trace holds the
// drawings exactly as they are shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace player {

// The most an answer may draw: marks and arrows together, notes, and the
// characters of one note.
constexpr int kMostShapes = 300;
constexpr int kMostNotes = 4;
constexpr int kMostNoteChars = 80;

enum class DrawingKind : int { kMark = 1, kArrow = 2, kNote = 3 };

struct Drawing {
  DrawingKind kind = DrawingKind::kMark;
  int from = 0;      // the node marked, or the arrow's tail
  int to = 0;        // the arrow's head
  int colour = 0;    // in kPalette
  std::string text;  // a note's, printable ASCII, at most kMostNoteChars
};

bool operator==(const Drawing& a, const Drawing& b);

// The named colours a mark or an arrow may take, apart from the roles' red,
// green and blue and from the board's own pale yellow.
struct PaletteColour {
  const char* word;
  float red, green, blue;
};
extern const PaletteColour kPalette[];
extern const int kPaletteSize;

// The colour a word names, or -1.
int colourOfWord(std::string_view word);

// The drawings of one answer as they are read, and what was left out.
struct DrawingReader {
  int nodes = 0;  // the board's: nodes 0 .. nodes - 1
  std::vector<Drawing> drawings;
  int shapes = 0;
  int notes = 0;
  int leftOut = 0;
  std::string firstLeftOut;  // why the first drawing left out was, said to a person
};

void beginDrawings(DrawingReader& reader, int nodes);

// Whether a line's keyword is a drawing's: "mark", "arrow" or "note".
bool isDrawingWord(std::string_view word);

// A drawing line, its keyword `word` and the rest of the line after it
// (its blanks taken off both ends): "mark NODE COLOUR", "arrow FROM TO
// COLOUR", "note TEXT". Fields after those a mark or an arrow takes are
// passed over; a note's text is the rest of its line, each byte that is
// not printable ASCII shown as '?' (a tab as a blank) and cut at
// kMostNoteChars. Returns false, the drawing left out and counted, when it
// names no node of the board or no colour of the palette, or goes past the
// answer's limits.
bool readDrawing(DrawingReader& reader, std::string_view word, std::string_view rest);

// A drawing's line without its keyword's prefix, as the trace writes it
// after "KIND TURN SIDE ": "45 yellow", "3 40 cyan", or the note's text.
std::string drawingFields(const Drawing& d);
const char* drawingWord(DrawingKind kind);

}  // namespace player
