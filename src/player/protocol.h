// The army protocol's text: what a program playing a side is told (the
// set-up once, each turn of its side, the end) and the reading of its
// answers, line by line. docs/armies.md is its page; a change here is a
// change there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "armies/armies.h"
#include "player/drawings.h"
#include "player/fault.h"

namespace player {

constexpr int kProtocolVersion = 1;

struct TimeLimits {
  int setUpMs = 5000;
  int turnMs = 1000;
};

// The words a side, a role, a direction and a chase state are written as.
const char* sideWord(armies::Side side);
char directionLetter(board::Direction d);

// The set-up of the match in play, for `side`: the protocol, the side, the
// limits, what may be drawn (a "drawings" line, which a program of an
// engine that takes none never sees), the board with every node's open passages, the squad size and
// every piece; it ends with "go".
std::string setUpMessage(armies::Side side, const TimeLimits& limits, long long maxTurns);

// The turn `turn` of `side`, about to be played: the turn's number, how the
// side's moves of its previous turn went, and every piece now; it ends with
// "go".
std::string turnMessage(armies::Side side, long long turn);

// The match is over for `side`: won, lost or undecided (`winner` is an
// armies::Side, or 0).
std::string endMessage(armies::Side side, int winner);

// A program's answer, read a line at a time: "ready" to the set-up; moves,
// drawings and "done" to a turn. A line is a keyword and its fields, separated by
// spaces or tabs, perhaps ending in a carriage return; fields after those a
// line takes are passed over, so that the protocol can grow.
struct AnswerReader {
  bool setUp = false;
  int pieces = 0;  // the side's pieces: indices 0 .. pieces - 1
  std::vector<char> named;
  std::vector<armies::Order> orders;
  DrawingReader drawings;  // on the board of the match in play
  bool complete = false;   // "ready" or "done" read
  long long bytes = 0;     // of the answer's lines read so far, newlines too
  std::string badLine;     // the line at fault, as it was written
  Fault fault = Fault::kNone;
};

void beginAnswer(AnswerReader& reader, bool setUp, int pieces);

// One line of the answer, its newline taken off: blank lines are passed
// over; anything but the answer's lines is a fault.
void readAnswerLine(AnswerReader& reader, std::string_view line);

// A program's output is a stream of answers, the k-th "ready" or "done"
// ending the answer to the k-th question, however early it was written.
// Takes from the front of `unread` the lines of the answer being read, up
// to and with the line that ends it; what follows (answers written ahead)
// stays. An answer longer than kMostAnswerBytes is a flood, even before its
// line ends.
void takeAnswerLines(AnswerReader& reader, std::string& unread);

}  // namespace player
