// The programs that play the sides of the match in play: each started when
// the match is set up and told the set-up, asked once for each turn of its
// side, at the moment the rules stand at its start, and told the end. Their
// answers go to the book (match/army_book.h), a fault too, as a forfeit. The
// simulator and the recorder wait for each answer (within its limit); the
// game never waits: it asks, and looks each frame for what has come in. In a
// replay nothing is run: the book already holds every answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "armies/armies.h"
#include "match/army_book.h"
#include "match/match_name.h"
#include "player/protocol.h"

namespace game {

// A log folder that keeps nothing: each program's standard error is thrown
// away.
constexpr const char* kNoArmyLog = "/dev/null";

struct ArmySettings {
  std::string commands[2];  // Piramides, Esferas: run as sh -c runs them; empty: the rules' army
  player::TimeLimits limits;
  long long memoryBytes = 2LL << 30;
  std::string logFolder;    // each program's standard error to a file there; empty: passed through
  std::string logPrefix;    // in place of the match's name before ".SIDE.log", if not empty
  std::string startFolder;  // where the programs run: the folder the user started in
  long long maxTurns = 2000;
  bool wait = true;     // each answer awaited; false: asked, then looked for each frame
  bool replay = false;  // the answers are read from a trace; no program is run
  bool replayed[2] = {false, false};  // in a replay, the sides a program played
};

// Where the program of `side` in `match` writes its standard error:
// LOGFOLDER/NAME.SIDE.log (LOGPREFIX.SIDE.log where a prefix is set),
// kNoArmyLog, or empty where it is passed through.
std::string armyLogPath(const ArmySettings& settings, const MatchName& match, armies::Side side);

// Whose programs play, and how; the store's by-program flags follow.
void setArmySettings(const ArmySettings& settings);
const ArmySettings& armySettings();

// For a replay: the answers of the next match's programs, turn by turn, as
// its trace holds them; the set-up puts them in its book.
void setReplayedAnswers(std::vector<std::pair<long long, ProgramTurn>> answers);

// Called by startMatch once a match is set up: the programs of the match
// before are ended, and each side a program plays gets its program started
// and sent the set-up.
void beginArmyPrograms();

// Where answers are waited for, the set-ups' ready, within their limit. A
// program that fails forfeits at its first turn. False when a command could
// not be run at all; armyCannotRun() says which and why.
bool awaitArmySetUp();

// Whether the answer for the turn the rules stand at the start of (a turn of
// a side a program plays) is in the book: if not, it is asked for, once,
// and awaited where answers are waited for, or looked for since.
bool programTurnReady();

// Once a frame where answers are not waited for: each exchange is moved on
// with what has come in, and an answer that has come is booked.
void pollArmyPrograms();

// The side (an armies::Side) whose program the match on screen waits for
// now, or 0. In a replay no program thinks: see replayEnded.
int sideThinking();

// Whether the match on screen, a replay, has come to the end of its trace:
// a turn of a side a program played that the trace has no moves for.
bool replayEnded();

// The side whose program has a question out (its set-up or a turn), or 0.
int sideAsked();

// Each program still running is told how the match ended (`winner` is an
// armies::Side, or 0) and ended.
void endArmyPrograms(int winner);

// Each program still running is ended with no word: its match was left, or
// the process is ending.
void abandonArmyPrograms();

// The last forfeit, said to a person: "the piramides program gave no
// answer within 1000 ms".
const std::string& forfeitComplaint();

// A command that could not be run at all (sh's 126 or 127), and why; empty
// while none.
const std::string& armyCannotRun();

}  // namespace game
