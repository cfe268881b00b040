// A program playing a side: a command run as `sh -c` runs it, in a process
// group of its own below a keeper of ours (player/keeper.h), spoken with
// over its standard input and output. Nothing it does can block the engine
// or outlast its match: every write is non-blocking and every wait has a
// limit; its end ends every process it started, wherever that went. Its
// output is a stream of answers: the k-th "ready" or "done" ends the answer
// to the k-th question, however early it was written, and only the time
// limit looks at the clock.
#pragma once

#include <sys/types.h>

#include <string>

#include "armies/armies.h"
#include "player/fault.h"
#include "player/keeper.h"
#include "player/protocol.h"

namespace player {

// What an army program is started with.
struct ArmyLaunch {
  std::string command;  // run as sh -c runs it
  armies::Side side = armies::Piramides;
  std::string folder;         // where it runs: the folder the user started in
  std::string logPath;        // where its standard error goes (kept to kMostLogBytes); empty:
                              // passed through
  long long memoryBytes = 0;  // the most address space it may take
};

struct ArmyProgram {
  pid_t pid = -1;  // the program, leader of its group
  Keeper keeper;   // its parent, which ends all it leaves
  int input = -1;  // the program's standard input, written without blocking
  int output = -1;
  int exitWatch = -1;              // readable once it has exited (the keeper's report)
  bool pipeSignalIgnored = false;  // by this process, when it was started
  bool exited = false;
  int status = 0;  // as waitpid gives it, once exited
  std::string unsent;
  std::string unread;  // what it wrote and is not read yet: answers written ahead
  bool wroteAnything = false;
  bool inputClosed = false;  // by the program: what it is sent is dropped
  bool asking = false;       // a message sent, its answer awaited
  long long deadline = 0;
  int limitMs = 0;
  AnswerReader answer;
  Fault fault = Fault::kNone;
  std::string faultDetail;  // the fault said to a person
};

// What stops a command from running, as far as can be told before it is
// run from `folder`: for a simple command ("python3 army.py"), its program
// not found on PATH or not executable ("python4: not found"). Empty where
// nothing does, or for a command of the shell's own syntax, which only its
// running can tell.
std::string commandProblem(const std::string& command, const std::string& folder);

// Starts the program; false, with the reason, when it cannot be forked.
bool launchArmyProgram(ArmyProgram& program, const ArmyLaunch& launch, std::string* why);

// Sends `message` (a set-up, or a turn of a side of `pieces` pieces) and
// starts the wait for its answer, due within `limitMs`.
void askArmyProgram(ArmyProgram& program, const std::string& message, bool setUp, int pieces,
                    int limitMs);

enum class Exchange {
  kPending,     // no answer yet, and time left
  kAnswered,    // program.answer is complete
  kFault,       // program.fault says what went wrong
  kNotStarted,  // the command could not be run at all (sh's 126 or 127)
};

// Moves the exchange on for at most `waitMs` (0: only with what is there
// now), and says where it stands.
Exchange pollArmyProgram(ArmyProgram& program, int waitMs);

// Ends the program: after a match, `lastLine` is sent and its input closed
// and it has `graceMs` to leave; after a fault, not. Then its group gets
// TERM, and KILL after the same grace; then every other process it started,
// in its group or not. All are reaped, its pipes closed, its standard error
// carried to its end before this returns.
void endArmyProgram(ArmyProgram& program, const std::string& lastLine, bool polite, int graceMs);

// The grace where the engine can wait (the simulator, the recorder), and
// where it must keep drawing (the game): a frame's hitch at most.
constexpr int kGraceMs = 200;
constexpr int kShortGraceMs = 20;

// Ends the group of every program still running, at once: for a handler of
// a signal that ends the process.
void killArmyProgramsFromHandler();

}  // namespace player
