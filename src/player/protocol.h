// The army protocol's text: what a program playing a side is told (the
// set-up once, each turn of its side, the end) and the reading of its
// answers, line by line. docs/armies.md is its page; a change here is a
// change there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "armies/armies.h"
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
// limits, the board with every node's open passages, the squad size and
// every piece; it ends with "go".
std::string setUpMessage(armies::Side side, const TimeLimits& limits, long long maxTurns);

// The turn `turn` of `side`, about to be played: the turn's number, how the
// side's moves of its previous turn went, and every piece now; it ends with
// "go".
std::string turnMessage(armies::Side side, long long turn);

// The match is over for `side`: won, lost or undecided (`winner` is an
// armies::Side, or 0).
std::string endMessage(armies::Side side, int winner);

// A program's answer, read a line at a time: "ready" to the set-up; moves
// and "done" to a turn.
struct AnswerReader {
  bool setUp = false;
  int pieces = 0;  // the side's pieces: indices 0 .. pieces - 1
  std::vector<char> named;
  std::vector<armies::Order> orders;
  bool complete = false;  // "ready" or "done" read
  Fault fault = Fault::kNone;
};

void beginAnswer(AnswerReader& reader, bool setUp, int pieces);

// One line of the answer, its newline taken off: blank lines are passed
// over; anything but the answer's lines is a fault.
void readAnswerLine(AnswerReader& reader, std::string_view line);

}  // namespace player
