// A trace read as what it is: a file from a stranger. Its lines come one at
// a time from a stream (a file, a pipe, a device), each refused as soon as
// it grows longer than any trace's line can be, so that the memory read
// takes stays small whatever the stream holds. Also how a line of it is
// shown to a person: its control bytes escaped and its length cut.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

namespace game {

// The longest line a trace can hold is a side's pieces at 510 nodes (102
// pieces, about 820 bytes); any longer line is no trace's.
constexpr std::size_t kMostTraceLineBytes = 4096;

struct TraceLine {
  std::string text;  // without its newline
  long long number = 0;
  bool unended = false;  // the stream ended before its newline
};

struct TraceReader {
  std::FILE* in = nullptr;
  std::string path;  // as messages name it
  long long lines = 0;
  bool ended = false;
  std::string problem;  // why reading stopped, said to a person
  std::deque<TraceLine> ahead;
  std::string partial;
  char block[1 << 14];
  std::size_t blockAt = 0;
  std::size_t blockEnd = 0;
};

// Starts reading `in`, named `path` in what is said of it.
void beginTraceReader(TraceReader& reader, std::FILE* in, const std::string& path);

// The line `depth` lines ahead of the next (0: the next), read if need be;
// null at the end of the stream or once reading has failed (reader.problem
// then says why).
const TraceLine* peekTraceLine(TraceReader& reader, std::size_t depth = 0);

// Takes the next line: false at the end or on a failure.
bool takeTraceLine(TraceReader& reader, TraceLine* line);

// `text` in double quotes, as a person can read it in a terminal: bytes
// that are not printable ASCII written \xNN, and at most `most` characters
// of it from `from`, with "..." where it was cut.
std::string shownText(const std::string& text, std::size_t from = 0, std::size_t most = 60);

// Where two lines that differ part: the first character (from 0) at which
// they are not the same.
std::size_t whereLinesPart(const std::string& a, const std::string& b);

}  // namespace game
