// The trace's lines, read a block at a time. Nothing is kept but the line
// being gathered and the few looked ahead at; a folder, a device that never
// ends a line and a file of one long line are all told apart at once.
#include "sim/trace_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace game {

namespace {

void fail(TraceReader& r, const std::string& problem) {
  r.problem = problem;
  r.ended = true;
  r.ahead.clear();
  r.partial.clear();
}

// Fills the block; false at the end of the stream or on a failure.
bool refill(TraceReader& r) {
  r.blockAt = 0;
  r.blockEnd = std::fread(r.block, 1, sizeof r.block, r.in);
  if (r.blockEnd > 0) return true;
  if (std::ferror(r.in)) {
    const int error = errno;
    fail(r, error == EISDIR ? r.path + " is a folder, not a trace"
                            : "cannot read " + r.path + ": " + std::strerror(error));
  }
  return false;
}

// Reads one more line into `ahead`; false at the end or on a failure.
bool readLine(TraceReader& r) {
  for (;;) {
    if (r.blockAt == r.blockEnd && !refill(r)) {
      if (!r.problem.empty() || r.partial.empty()) {
        r.ended = true;
        return false;
      }
      // The last line, its newline missing.
      r.ahead.push_back({std::move(r.partial), ++r.lines, true});
      r.partial.clear();
      return true;
    }
    const char* from = r.block + r.blockAt;
    const std::size_t left = r.blockEnd - r.blockAt;
    const void* newline = std::memchr(from, '\n', left);
    const std::size_t take =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - from)
                           : left;
    if (r.partial.size() + take > kMostTraceLineBytes) {
      fail(r, r.path + ":" + std::to_string(r.lines + 1) + ": a line longer than any trace's (" +
                  std::to_string(kMostTraceLineBytes) + " bytes at most)");
      return false;
    }
    r.partial.append(from, take);
    r.blockAt += take;
    if (newline != nullptr) {
      ++r.blockAt;
      r.ahead.push_back({std::move(r.partial), ++r.lines, false});
      r.partial.clear();
      return true;
    }
  }
}

}  // namespace

void beginTraceReader(TraceReader& r, std::FILE* in, const std::string& path) {
  r.in = in;
  r.path = path;
  r.lines = 0;
  r.ended = false;
  r.problem.clear();
  r.ahead.clear();
  r.partial.clear();
  r.blockAt = r.blockEnd = 0;
  // A folder opens as a stream on Linux; it is told before any read.
  struct stat what {};
  const int fd = in != nullptr ? fileno(in) : -1;
  if (fd >= 0 && fstat(fd, &what) == 0 && S_ISDIR(what.st_mode)) {
    fail(r, path + " is a folder, not a trace");
  }
}

const TraceLine* peekTraceLine(TraceReader& r, std::size_t depth) {
  while (r.ahead.size() <= depth) {
    if (r.ended || !readLine(r)) return nullptr;
  }
  return &r.ahead[depth];
}

bool takeTraceLine(TraceReader& r, TraceLine* line) {
  if (peekTraceLine(r) == nullptr) return false;
  *line = std::move(r.ahead.front());
  r.ahead.pop_front();
  return true;
}

std::string shownText(const std::string& text, std::size_t from, std::size_t most) {
  std::string shown = "\"";
  if (from > 0) shown += "...";
  const std::size_t end = std::min(text.size(), from + most);
  for (std::size_t i = from; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      shown += code;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (end < text.size()) shown += "...";
  return shown + "\"";
}

std::size_t whereLinesPart(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

}  // namespace game
