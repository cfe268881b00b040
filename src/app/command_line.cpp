// The kit's lines and the shared value readers. Values from the user's shell
// may hold anything, so an error line shows them escaped and cut short.
#include "app/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "state/move_speeds.h"

namespace app {

namespace {

// A value longer than this is shown cut, with its length.
constexpr std::size_t kShownBytes = 40;

}  // namespace

// The words an error line shows after "allowed is"; those for nodes, speed, milliseconds and
// memory restate the ranges the readers below check.
const char* const kNodesAllowed = "120..510 in steps of 15";
const char* const kSpeedAllowed = "1, 2, 4, 8 or 16";
const char* const kMatchAllowed =
    "a match name, eight hex digits and P or E, as velmora-sim prints it";
const char* const kFileAllowed = "the name of a file to write (not beginning with -)";
const char* const kArmyAllowed = "a command to run, or builtin";
const char* const kMillisecondsAllowed = "milliseconds from 1 to 600000";
const char* const kMemoryAllowed = "MiB from 16 to 1048576";

bool readArmyCommand(const char* text, std::string* command) {
  // An empty argument is refused, so only "builtin" yields the empty command.
  if (text[0] == '\0') return false;
  *command = std::strcmp(text, "builtin") == 0 ? "" : text;
  return true;
}

bool readMilliseconds(const char* text, int* ms) {
  unsigned long long v = 0;
  if (!parseNumber(text, 1, 600000, v)) return false;
  *ms = static_cast<int>(v);
  return true;
}

bool readMemory(const char* text, long long* bytes) {
  unsigned long long mib = 0;
  // Bounds in MiB; the shift by 20 gives bytes, e.g. 16 becomes 16777216, and 1048576 MiB, 2^40
  // bytes, still fits a long long.
  if (!parseNumber(text, 16, 1048576, mib)) return false;
  *bytes = static_cast<long long>(mib) << 20;
  return true;
}

bool namesRule(const OptionRule& rule, const char* argument) {
  // alias is null for an option with one spelling.
  return std::strcmp(argument, rule.name) == 0 ||
         (rule.alias != nullptr && std::strcmp(argument, rule.alias) == 0);
}

bool sayUnknown(std::FILE* err, const char* program, const char* argument) {
  std::fprintf(err, "%s: unknown argument %s; see --help\n", program,
               quotedArgument(argument).c_str());
  return false;
}

bool rejectValue(std::FILE* err, const char* program, const OptionRule& rule, const char* value) {
  // Null when no argument followed, or the next one was itself an option.
  if (value == nullptr) {
    std::fprintf(err, "%s: %s needs a value: %s\n", program, rule.name, rule.allowed);
  } else {
    std::fprintf(err, "%s: bad value %s for %s: allowed is %s\n", program,
                 quotedArgument(value).c_str(), rule.name, rule.allowed);
  }
  return false;
}

bool readNodes(const char* text, int* nodes) {
  unsigned long long v = 0;
  // 120 and 510 are both multiples of 15, so the accepted values run 120, 135, ..., 510.
  if (!parseNumber(text, 120, 510, v) || v % 15 != 0) return false;
  *nodes = static_cast<int>(v);
  return true;
}

bool readSpeed(const char* text, float* speed) {
  unsigned long long v = 0;
  // The whole-number range is checked first; game::isMoveSpeed decides among 1 to 16.
  if (!parseNumber(text, 1, 16, v) || !game::isMoveSpeed(static_cast<float>(v))) return false;
  *speed = static_cast<float>(v);
  return true;
}

bool readFileName(const char* text, std::string* name) {
  // A leading dash is refused so that a misplaced option is not taken for a file name.
  if (*text == '\0' || *text == '-') return false;
  *name = text;
  return true;
}

bool parseNumber(const char* text, unsigned long long low, unsigned long long high,
                 unsigned long long& value) {
  if (*text == '\0') return false;
  unsigned long long v = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // Signs, spaces and points fail, so "+5" and " 5" are refused; leading zeros pass, "007" reads
    // as 7.
    if (*c < '0' || *c > '9') return false;
    v = v * 10 + static_cast<unsigned>(*c - '0');
    // Checking after each digit keeps v from overflowing on long input: with high 600000, "600001"
    // fails at its last digit.
    if (v > high) return false;
  }
  // low is tested only at the end, since a prefix may lie below it: "1" is the first prefix of
  // "16".
  if (v < low) return false;
  value = v;
  return true;
}

std::string quotedArgument(const char* text) {
  const std::size_t length = std::strlen(text);
  std::string quoted = "\"";
  // Only the first 40 bytes are shown; escaping may make the quoted text longer than that.
  for (std::size_t i = 0; i < length && i < kShownBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      quoted += hex;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += '"';
  // A 100-byte value shows its first 40 bytes, then "... (100 bytes)".
  if (length > kShownBytes) quoted += "... (" + std::to_string(length) + " bytes)";
  return quoted;
}

bool makeAbsolute(std::string& path) {
  // An empty name and an absolute one are left as they are.
  if (path.empty() || path[0] == '/') return true;
  char here[4096];
  // getcwd fails, setting errno, when the folder's path does not fit the 4096 bytes.
  if (getcwd(here, sizeof here) == nullptr) return false;
  path = std::string(here) + "/" + path;
  return true;
}

int printOutput(const char* program, const char* text) {
  // Cleared so a stale errno is not reported; EIO stands in when the failed write set none.
  errno = 0;
  // The flush is checked too, since buffered output may fail only when flushed, as on a full disk.
  if (std::fputs(text, stdout) != EOF && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", program,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}

}  // namespace app
