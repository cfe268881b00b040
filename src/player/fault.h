// How a program playing a side can fail, each failure a forfeit: one word
// for each, as traces and CSV rows name it, and a line that tells a person.
#pragma once

namespace player {

enum class Fault : int {
  kNone,
  kExit,       // it exited
  kSignal,     // it was killed by a signal
  kTimeout,    // no answer within the limit
  kNoRead,     // it did not read what it was sent, within the limit
  kClosed,     // it closed its standard input or output
  kBadLine,    // a line that is not the protocol's
  kNotYours,   // a move of a piece index its side does not have
  kTwice,      // two moves of one piece in one answer
  kFlood,      // more than kMostAnswerBytes in one answer
  kOutOfTurn,  // it wrote when it was not its turn to answer
};

// The most a program may write in one answer.
constexpr long long kMostAnswerBytes = 64 * 1024;

// The word traces and CSV rows give ("timeout"), and the fault a word names
// (kNone for a word that names none).
const char* faultWord(Fault fault);
Fault faultOfWord(const char* word);

}  // namespace player
