// The reading of a drawing line, for a program's answer and a trace alike,
// and the palette.
#include "player/drawings.h"

namespace player {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Takes the field up to the first blank and then skips the blanks after it, so `rest` starts at
// the next field; "3  40 cyan" gives "3" and leaves "40 cyan", and an empty `rest` gives an empty
// field.
std::string_view nextField(std::string_view& rest) {
  std::size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  const std::string_view field = rest.substr(0, end);
  while (end < rest.size() && isBlank(rest[end])) ++end;
  rest.remove_prefix(end);
  return field;
}

// A node of the board, in plain digits (leading zeros allowed).
bool readNode(std::string_view field, int nodes, int* node) {
  if (field.empty()) return false;
  long long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    // Digits stop adding once the value reaches `nodes`, so a long run of digits cannot overflow
    // and is still refused below: with 50 nodes, "0049" reads as 49, while "1234567" stops at 123
    // and fails.
    if (value < nodes) value = value * 10 + (c - '0');
  }
  if (value >= nodes) return false;
  *node = static_cast<int>(value);
  return true;
}

void leaveOut(DrawingReader& r, std::string_view word, std::string_view rest, const char* why) {
  // Only the first drawing left out is described; later ones are only counted. Its quoted text is
  // cut to 40 characters and every unprintable byte becomes '?'.
  if (r.leftOut++ > 0) return;
  std::string line(word);
  if (!rest.empty()) line += " " + std::string(rest.substr(0, 40));
  if (rest.size() > 40) line += "...";
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  r.firstLeftOut = "\"" + line + "\" " + why;
}

}  // namespace

// A colour's position here is its number in Drawing::colour, for colourOfWord and drawingFields
// alike, so reordering changes what stored numbers mean.
const PaletteColour kPalette[] = {
    {"yellow", 1.0f, 0.92f, 0.0f},  {"white", 1.0f, 1.0f, 1.0f},   {"cyan", 0.0f, 0.85f, 1.0f},
    {"magenta", 1.0f, 0.2f, 0.85f}, {"orange", 1.0f, 0.55f, 0.0f}, {"black", 0.08f, 0.08f, 0.08f},
};
const int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

bool operator==(const Drawing& a, const Drawing& b) {
  return a.kind == b.kind && a.from == b.from && a.to == b.to && a.colour == b.colour &&
         a.text == b.text;
}

int colourOfWord(std::string_view word) {
  for (int i = 0; i < kPaletteSize; ++i) {
    if (word == kPalette[i].word) return i;
  }
  return -1;
}

void beginDrawings(DrawingReader& reader, int nodes) {
  reader.nodes = nodes;
  reader.drawings.clear();
  reader.shapes = 0;
  reader.notes = 0;
  reader.leftOut = 0;
  reader.firstLeftOut.clear();
}

bool isDrawingWord(std::string_view word) {
  return word == "mark" || word == "arrow" || word == "note";
}

bool readDrawing(DrawingReader& r, std::string_view word, std::string_view rest) {
  Drawing d;
  if (word == "note") {
    // The note limit is checked before the text, so a fifth note is refused whatever it holds.
    if (r.notes == kMostNotes) {
      leaveOut(r, word, rest, "is past the 4 notes of an answer");
      return false;
    }
    d.kind = DrawingKind::kNote;
    // The text is cut to kMostNoteChars bytes before tabs and unprintable bytes are replaced, so
    // the replacements never change its length.
    const std::size_t size =
        rest.size() < static_cast<std::size_t>(kMostNoteChars) ? rest.size() : kMostNoteChars;
    d.text.assign(rest.data(), size);
    for (char& c : d.text) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '\t') {
        c = ' ';
      } else if (u < 0x20 || u >= 0x7f) {
        c = '?';
      }
    }
    // A note cut at a blank keeps no blank at its end.
    while (!d.text.empty() && d.text.back() == ' ') d.text.pop_back();
    if (d.text.empty()) {
      leaveOut(r, word, rest, "holds no text");
      return false;
    }
    ++r.notes;
    r.drawings.push_back(std::move(d));
    return true;
  }
  std::string_view fields = rest;
  const bool arrow = word == "arrow";
  d.kind = arrow ? DrawingKind::kArrow : DrawingKind::kMark;
  const std::string_view from = nextField(fields);
  // A mark has no head field; a missing colour field reads as empty and finds no colour.
  const std::string_view to = arrow ? nextField(fields) : std::string_view();
  const std::string_view colour = nextField(fields);
  if (!readNode(from, r.nodes, &d.from) || (arrow && !readNode(to, r.nodes, &d.to))) {
    leaveOut(r, word, rest, "names no node of the board");
    return false;
  }
  // A mark's head is set to its node, so two equal marks compare equal under operator==.
  if (!arrow) d.to = d.from;
  d.colour = colourOfWord(colour);
  if (d.colour < 0) {
    leaveOut(r, word, rest, "names no colour of the palette");
    return false;
  }
  // The shape limit is checked after the node and the colour, so a bad drawing past the limit is
  // reported for its node or colour.
  if (r.shapes == kMostShapes) {
    leaveOut(r, word, rest, "is past the 300 marks and arrows of an answer");
    return false;
  }
  ++r.shapes;
  r.drawings.push_back(std::move(d));
  return true;
}

const char* drawingWord(DrawingKind kind) {
  switch (kind) {
    case DrawingKind::kMark:
      return "mark";
    case DrawingKind::kArrow:
      return "arrow";
    case DrawingKind::kNote:
      return "note";
  }
  // Reached only for a kind outside the enum's three values.
  return "";
}

std::string drawingFields(const Drawing& d) {
  if (d.kind == DrawingKind::kNote) return d.text;
  std::string fields = std::to_string(d.from);
  if (d.kind == DrawingKind::kArrow) fields += " " + std::to_string(d.to);
  // `d.colour` must be a palette index, as readDrawing guarantees.
  return fields + " " + kPalette[d.colour].word;
}

}  // namespace player
