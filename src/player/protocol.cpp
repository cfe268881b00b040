// The army protocol's messages, written from the store as the rules leave
// it, and the strict reading of an answer: a program can say nothing the
// rules do not know, and the first word out of place is its fault.
#include "player/protocol.h"

#include <cstdio>

#include "armies/sides.h"
#include "board/board.h"
#include "state/game_state.h"

namespace player {

namespace {

// Indexed by a piece's role and chase state, as written in each "piece" line; kDirectionLetters is
// indexed by board::Direction, with '?' filling index 0 so that a letter's place in "LRUD", plus
// one, is its direction.
constexpr const char* kRoleWords[] = {"", "red", "green", "blue"};
constexpr const char* kStateWords[] = {"free", "chasing", "returning"};
constexpr const char kDirectionLetters[] = "?LRUD";

void appendPieces(std::string& text) {
  char line[96];
  // Both armies are listed whichever side the message is for, Piramides first, each piece as
  // "piece <side> <index> <role> <node> <alive|dead> <state>".
  for (armies::Side side : {armies::Piramides, armies::Esferas}) {
    for (const armies::Piece& p : armies::army(side)) {
      // Only an `alive` of exactly 1 is written as alive; any other value reads as dead.
      std::snprintf(line, sizeof line, "piece %s %d %s %d %s %s\n", sideWord(side), p.index,
                    kRoleWords[p.role], p.node, p.alive == 1 ? "alive" : "dead",
                    kStateWords[p.state]);
      text += line;
    }
  }
}

// "outcome 3 R moved", "outcome 12 D took 4", "outcome 5 U skipped friend".
void appendOutcomes(std::string& text, armies::Side side) {
  char line[64];
  for (const armies::OrderOutcome& o : armies::outcomesOf(side)) {
    // The result's word is used only on the skipped line, where it gives the reason.
    const char* word = armies::orderResultWord(o.result);
    if (o.result == armies::OrderResult::kMoved) {
      std::snprintf(line, sizeof line, "outcome %d %c moved\n", o.order.piece,
                    directionLetter(o.order.direction));
    } else if (o.result == armies::OrderResult::kTook) {
      std::snprintf(line, sizeof line, "outcome %d %c took %d\n", o.order.piece,
                    directionLetter(o.order.direction), o.enemy);
    } else {
      std::snprintf(line, sizeof line, "outcome %d %c skipped %s\n", o.order.piece,
                    directionLetter(o.order.direction), word);
    }
    text += line;
  }
}

// The line with its spaces and a carriage return at the end taken off.
std::string_view trimmed(std::string_view line) {
  // Trailing spaces, tabs and carriage returns go, but only spaces and tabs at the front: " move 3
  // L\r" becomes "move 3 L".
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// The next word of `rest`, which loses it and the spaces after it.
std::string_view nextWord(std::string_view& rest) {
  // With no separator, `end` is npos: substr then takes the whole rest, and the prefix removed
  // must be the size, since npos would be out of range.
  const std::size_t end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return word;
}

// "move I D": a fault, or the order read. I is plain digits (leading zeros
// allowed), D one capital letter; fields after them are passed over.
Fault readMove(std::string_view rest, const AnswerReader& reader, armies::Order* order) {
  // Anything after the direction stays in `rest` and is never looked at.
  const std::string_view index = nextWord(rest);
  const std::string_view direction = nextWord(rest);
  if (index.empty() || direction.size() != 1) return Fault::kBadLine;
  // A leading minus passes the syntax check so that "-2" is reported as not the side's piece
  // rather than as a bad line.
  std::size_t digits = index.front() == '-' ? 1 : 0;
  if (digits == index.size()) return Fault::kBadLine;
  long long value = 0;
  for (std::size_t i = digits; i < index.size(); ++i) {
    if (index[i] < '0' || index[i] > '9') return Fault::kBadLine;
    // The value stops growing once past `pieces`, so no string of digits can overflow: with 10
    // pieces, "99999999999" stops at 99, which is still at least 10 and so not the side's.
    if (value <= reader.pieces) value = value * 10 + (index[i] - '0');
  }
  // The search skips the '?' at index 0, so only L, R, U or D (capitals) are accepted.
  const std::size_t letter = std::string_view(kDirectionLetters + 1).find(direction.front());
  if (letter == std::string_view::npos) return Fault::kBadLine;
  // A bad letter is reported before an index out of range, since its check comes first.
  if (digits == 1 || value >= reader.pieces) return Fault::kNotYours;
  order->piece = static_cast<int>(value);
  order->direction = static_cast<board::Direction>(letter + 1);
  return Fault::kNone;
}

// "drawings 300 4 80 yellow white ...": the most marks and arrows, notes
// and characters of a note an answer may draw, and the palette's colours.
std::string drawingsLine() {
  std::string text = "drawings " + std::to_string(kMostShapes) + " " + std::to_string(kMostNotes) +
                     " " + std::to_string(kMostNoteChars);
  for (int i = 0; i < kPaletteSize; ++i) text += std::string(" ") + kPalette[i].word;
  return text + "\n";
}

}  // namespace

const char* sideWord(armies::Side side) {
  // Any side that is not Piramides is written "esferas".
  return side == armies::Piramides ? "piramides" : "esferas";
}

char directionLetter(board::Direction d) { return kDirectionLetters[d]; }

std::string setUpMessage(armies::Side side, const TimeLimits& limits, long long maxTurns) {
  const board::Board& b = *board::currentBoard();
  std::string text;
  // Only a guess at the message's size to spare regrowth; the string still grows past it if short.
  text.reserve(static_cast<std::size_t>(b.nodeCount) * 12 + b.nodeCount / 5 * 2 * 40 + 256);
  char line[128];
  std::snprintf(line, sizeof line,
                "velmora %d\nside %s\nsetuptime %d\nturntime %d\nmaxturns %lld\n", kProtocolVersion,
                sideWord(side), limits.setUpMs, limits.turnMs, maxTurns);
  text += line;
  text += drawingsLine();
  std::snprintf(line, sizeof line, "board %d %d %d\nhome %d\ngoal %d\n", b.nodeCount, b.rows,
                b.columns, armies::homeCorner(side), armies::goalNode(side));
  text += line;
  // Each node names only the directions with a link, always in L, R, U, D order, e.g. "node 7 L
  // U".
  for (const board::Node& node : b.nodes) {
    text += "node " + std::to_string(node.index);
    for (board::Direction d : {board::Left, board::Right, board::Up, board::Down}) {
      if (board::linkToward(node, d) != nullptr) {
        text += ' ';
        text += directionLetter(d);
      }
    }
    text += '\n';
  }
  text += "squad " + std::to_string(armies::squadSizeOf(side)) + "\n";
  appendPieces(text);
  text += "go\n";
  return text;
}

std::string turnMessage(armies::Side side, long long turn) {
  std::string text;
  text.reserve(static_cast<std::size_t>(game::nodeCount() / 5) * 2 * 40 + 1024);
  text += "turn " + std::to_string(turn) + "\n";
  appendOutcomes(text, side);
  appendPieces(text);
  text += "go\n";
  return text;
}

std::string endMessage(armies::Side side, int winner) {
  if (winner == 0) return "end undecided\n";
  return winner == side ? "end won\n" : "end lost\n";
}

// Must precede each answer: the reader is reused, and `named` holds one flag per piece to catch a
// piece moved twice.
void beginAnswer(AnswerReader& reader, bool setUp, int pieces) {
  reader.setUp = setUp;
  reader.pieces = pieces;
  reader.named.assign(static_cast<std::size_t>(pieces), 0);
  reader.orders.clear();
  beginDrawings(reader.drawings, game::nodeCount());
  reader.complete = false;
  reader.bytes = 0;
  reader.badLine.clear();
  reader.fault = Fault::kNone;
}

void readAnswerLine(AnswerReader& reader, std::string_view line) {
  // Once the answer is ended or at fault, later lines change nothing.
  if (reader.complete || reader.fault != Fault::kNone) return;
  std::string_view rest = trimmed(line);
  if (rest.empty()) return;
  const std::string_view word = nextWord(rest);
  // In a set-up any non-blank line ends the answer: "ready" completes it, any other word is a
  // fault; in a turn only "done" completes.
  if (reader.setUp || word == "done") {
    reader.complete = word == (reader.setUp ? "ready" : "done");
    if (!reader.complete) reader.fault = Fault::kBadLine;
  } else {
    // Drawing lines are tried before moves, and a drawing that cannot be drawn is dropped rather
    // than being a fault.
    if (isDrawingWord(word)) {
      // A drawing that cannot be drawn is left out, never a fault.
      readDrawing(reader.drawings, word, rest);
      return;
    }
    armies::Order order;
    reader.fault = word == "move" ? readMove(rest, reader, &order) : Fault::kBadLine;
    if (reader.fault == Fault::kNone) {
      // `order.piece` is within 0 .. pieces - 1, since readMove refuses a minus sign or a value of
      // `pieces` or more.
      char& named = reader.named[static_cast<std::size_t>(order.piece)];
      if (named != 0) {
        // A second move for a piece is a fault; `orders` keeps the first.
        reader.fault = Fault::kTwice;
      } else {
        named = 1;
        reader.orders.push_back(order);
      }
    }
  }
  // The line is kept as written, before trimming.
  if (reader.fault != Fault::kNone) reader.badLine = line;
}

void takeAnswerLines(AnswerReader& reader, std::string& unread) {
  std::size_t start = 0;
  while (!reader.complete && reader.fault == Fault::kNone) {
    const std::size_t end = unread.find('\n', start);
    // `length` counts the newline; for a line not yet ended it counts the bytes so far, so a flood
    // is caught before its newline arrives.
    const std::size_t length = (end == std::string::npos ? unread.size() : end + 1) - start;
    if (reader.bytes + static_cast<long long>(length) > kMostAnswerBytes) {
      reader.fault = Fault::kFlood;
      break;
    }
    // An unfinished line stays in `unread` and is measured again, in full, on the next call.
    if (end == std::string::npos) break;
    // Only whole lines are added to `bytes`, so an unfinished line is never counted twice.
    reader.bytes += static_cast<long long>(length);
    readAnswerLine(reader, std::string_view(unread).substr(start, end - start));
    start = end + 1;
  }
  // Only lines read are removed; after "ready" or "done" the answers written ahead stay for the
  // next question.
  unread.erase(0, start);
}

}  // namespace player
