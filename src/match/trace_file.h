// Where the game's trace is written: the file, pipe or descriptor a path
// names, opened for writing without ever waiting for a reader, and emptied
// only when it is a file of its own.
#pragma once

#include <cstdio>

namespace game {

enum class TraceOpening {
  kOpened,
  kFailed,    // cannot be written; errno says why
  kInUse,     // another copy of the game is writing it
  kNoReader,  // a FIFO that no program has open for reading
};

// Opens `path` for the trace; *file is its stream when kOpened.
// - A path naming one of this process's descriptors (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one of them) is
//   written through a copy of that descriptor: where it stands, appending
//   when the shell opened it so (>>), never emptied.
// - A FIFO is opened without waiting: with no reader that is said at once.
// - A regular file is locked, then emptied, unless another copy of the game
//   holds it: that copy's trace is left as it is.
TraceOpening openTraceFile(const char* path, std::FILE** file);

// Whether `path` names one of this process's descriptors (see above). Such
// a trace is opened before anything else opens a descriptor, so that the
// number is still the one the user meant: the display's connection, opened
// later, may take a number that was free.
bool traceNamesADescriptor(const char* path);

// Whether `path` leads to a pipe: a FIFO, or a descriptor on one such as
// the shell's >(...).
bool traceGoesToAPipe(const char* path);

}  // namespace game
