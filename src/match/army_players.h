// The programs that play the sides of the match in play, as velmora-sim
// runs them: each started when the match is set up and told the set-up,
// asked once at each turn of its side, told the end and ended with the
// match. Their answers go to the book (match/army_book.h); a fault goes
// there too, as a forfeit. In a replay nothing is run: the book already
// holds every answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "match/army_book.h"
#include "player/protocol.h"

namespace game {

struct ArmySettings {
  std::string commands[2];  // Piramides, Esferas: run as sh -c runs them; empty: the rules' army
  player::TimeLimits limits;
  long long memoryBytes = 2LL << 30;
  std::string logFolder;    // each program's standard error to a file there; empty: passed through
  std::string startFolder;  // where the programs run: the folder the user started in
  long long maxTurns = 2000;
  bool replay = false;                // the answers are read from a trace; no program is run
  bool replayed[2] = {false, false};  // in a replay, the sides a program played
};

// Whose programs play, and how; the store's by-program flags follow.
void setArmySettings(const ArmySettings& settings);

enum class ArmyCall {
  kDone,
  kNotStarted,  // a command could not be run at all; `why` says which and why
};

// For a replay: the answers of the next match's programs, turn by turn, as
// its trace holds them; the set-up puts them in its book.
void setReplayedAnswers(std::vector<std::pair<long long, ProgramTurn>> answers);

// Once a match is set up: each program started and sent its set-up, and its
// ready awaited, within the set-up limit. A program that fails forfeits at
// its first turn.
ArmyCall startArmyPrograms(std::string* why);

// Before a turn of a side a program plays: its answer in the book, asked for
// and awaited within the turn limit, or its forfeit.
ArmyCall awaitProgramTurn(std::string* why);

// Each program still running is told how the match ended (`winner` is an
// armies::Side, or 0) and ended; one that forfeited has been already.
void endArmyPrograms(int winner);

// The last forfeit, said to a person: "the piramides program gave no
// answer within 1000 ms".
const std::string& forfeitComplaint();

}  // namespace game
