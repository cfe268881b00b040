// The option kit every program's command line is read with: each program
// gives a table of its options, and the kit walks the arguments, matches
// them, hands each value to its reader and says, in one line on stderr, what
// is wrong with a command line that will not do. Also the value readers the
// programs share, and the output of --help and --version.
//
// The rules are the same for every program: options are read in order; one
// that ends the reading (--help, --version) is acted on whatever follows it;
// an option that takes a value takes the next argument, unless that argument
// is itself one of the program's options, in which case the value is missing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace app {

// An option's name (and a second spelling, or null), and the words its error
// line uses for the values allowed, or null for a flag, which takes none.
struct OptionRule {
  const char* name;
  const char* alias;
  const char* allowed;
};

// One row of a program's table: the rule, what reading it does to the
// program's options (false: the value will not do), and whether reading
// stops there.
template <typename Options>
struct Option {
  OptionRule rule;
  bool (*read)(const char* value, Options& options);
  bool ends = false;
};

// The lines the kit writes. Each returns false, for the caller to return.
bool sayUnknown(std::FILE* err, const char* program, const char* argument);
bool rejectValue(std::FILE* err, const char* program, const OptionRule& rule, const char* value);

bool namesRule(const OptionRule& rule, const char* argument);

// Reads argv[1..argc) into `options` with the table's readers. False, after
// one line on `err`, for an unknown argument or a bad or missing value.
template <typename Options, std::size_t N>
bool readCommandLine(const char* program, int argc, const char* const* argv,
                     const Option<Options> (&table)[N], Options& options, std::FILE* err) {
  auto find = [&table](const char* argument) -> const Option<Options>* {
    for (const Option<Options>& option : table) {
      if (namesRule(option.rule, argument)) return &option;
    }
    return nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    const Option<Options>* option = find(argv[i]);
    if (option == nullptr) return sayUnknown(err, program, argv[i]);
    const char* value = nullptr;
    if (option->rule.allowed != nullptr) {
      if (i + 1 < argc && find(argv[i + 1]) == nullptr) value = argv[++i];
      if (value == nullptr || !option->read(value, options)) {
        return rejectValue(err, program, option->rule, value);
      }
    } else {
      option->read(nullptr, options);
    }
    if (option->ends) break;
  }
  return true;
}

// ---- Values the programs share ------------------------------------------------

extern const char* const kNodesAllowed;
extern const char* const kSpeedAllowed;
extern const char* const kMatchAllowed;
extern const char* const kFileAllowed;

// The options of a side played by a program, as every program takes them.
extern const char* const kArmyAllowed;
extern const char* const kMillisecondsAllowed;
extern const char* const kMemoryAllowed;

// False when the text is not one of the values allowed.
bool readNodes(const char* text, int* nodes);
// A command to run for a side, or "builtin" (read as empty: the rules' army).
bool readArmyCommand(const char* text, std::string* command);
bool readMilliseconds(const char* text, int* ms);
// MiB, read as bytes.
bool readMemory(const char* text, long long* bytes);
bool readSpeed(const char* text, float* speed);
// A file to write: any name that does not begin with "-".
bool readFileName(const char* text, std::string* name);

// A whole decimal number, digits only, within [low, high].
bool parseNumber(const char* text, unsigned long long low, unsigned long long high,
                 unsigned long long& value);

// A command-line value as an error line may show it: in double quotes, with
// control characters, quotes and bytes outside ASCII escaped, and a long value
// cut, followed by its length.
std::string quotedArgument(const char* text);

// A file named on the command line is the user's: a relative name is made
// absolute from the folder the program was started in, before the program
// moves to another. False (with errno) when that folder cannot be told.
bool makeAbsolute(std::string& path);

// Writes the text of --help or --version to stdout and returns the exit
// status: 0, or 1 after a line on stderr when it could not be written (a full
// disk, a closed stdout).
int printOutput(const char* program, const char* text);

}  // namespace app
