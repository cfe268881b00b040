// The keeper of an army program: a small process of ours between the engine
// and the program, the program's parent and the subreaper of all it starts.
// Whatever the program does (a child that leaves its group with setsid, a
// double fork, a daemon that closes every descriptor, its own exit), each
// process it made stays below the keeper, which ends them all when its
// match ends, or when the engine is gone. It also carries the program's
// standard error to where it goes, capped in a log, always ending on a
// whole line. No privilege is needed: a plain user's engine does the same.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

namespace player {

// How the program's process is made, all of it ready before the fork: the
// keeper's side of the fork makes system calls only.
struct ProgramStart {
  const char* path = nullptr;        // the program, or /bin/sh
  char* const* arguments = nullptr;  // its argv
  char* const* asScript = nullptr;   // sh's argv, for a file with no #! line
  char* const* environment = nullptr;
  const char* folder = nullptr;  // where it runs
  rlimit memory{};               // its address space, where limitMemory
  bool limitMemory = false;
  int input = -1;        // its standard input's end of the pipe
  int output = -1;       // its standard output's
  int error = -1;        // its standard error: a pipe to the keeper, a file,
                         // or -1 for the engine's own
  int errorSource = -1;  // the keeper's end of that pipe, or -1
  int errorSink = -1;    // where the keeper writes it: a log, or -1 for the
                         // engine's standard error
};

// The most of a program's standard error a log keeps.
constexpr long long kMostLogBytes = 4LL << 20;

struct Keeper {
  pid_t pid = -1;    // the keeper
  int control = -1;  // the engine's word to end everything: a grace, then its close
  int report = -1;   // from the keeper: the program's wait status once it has ended
};

// Starts the keeper, which starts the program; the program's process id in
// `*program`. False, with the reason, where either cannot be forked. The
// descriptors of `start` stay the caller's to close.
bool startKeeper(Keeper& keeper, const ProgramStart& start, pid_t* program, const char** why);

// The program's wait status, once the keeper has said it: 1 when read, 0
// while it has not ended, -1 when the keeper is gone without a word (the
// program went with it).
int readProgramStatus(Keeper& keeper, int* status);

// Ends everything of the program's that is left: TERM, KILL after
// `graceMs`, all of it reaped; its standard error carried to the end. Then
// the keeper is reaped and its descriptors closed.
void endKeeper(Keeper& keeper, int graceMs);

}  // namespace player
