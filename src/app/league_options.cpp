// velmora-league's options, read with the kit every program's options
// share; the command and its words are what is left.
#include "app/league_options.h"

#include <algorithm>
#include <cstring>

#include "app/command_line.h"
#include "league/entries.h"

namespace app {

const char* const kLeagueUsage =
    "usage: velmora-league [--db FILE] COMMAND ...\n"
    "  new [--seed S] [--max-turns T] [--turn-time MS] [--setup-time MS] [--army-memory MIB]\n"
    "                  makes the league, its match names drawn from S (default: the clock)\n"
    "  add NAME CMD [--folder DIR] [--version TEXT]\n"
    "                  enters an army: CMD run as sh -c runs it, in DIR (default: here); its\n"
    "                  version is the hash of the file CMD runs, or TEXT\n"
    "  play [--pairs N] [--nodes LIST] [--jobs J] [--until SECONDS] [--no-box]\n"
    "                  plays what is missing until every pair has N matches on each side\n"
    "                  (default 20) on the board sizes of LIST, taken in turn (default\n"
    "                  120,315,510), J at once (default: one per core), starting none after\n"
    "                  SECONDS; each program in a box of its own unless --no-box\n"
    "  pending [--pairs N] [--nodes LIST] [--no-box]\n"
    "                  writes the matches still to play, one shell command a line; each\n"
    "                  plays its match with velmora-sim and writes its result\n"
    "  import FILE...  takes results back (- reads standard input), each checked by a replay\n"
    "  table           the ratings, with their 95 % intervals, and the crosstable\n"
    "  report -o DIR   writes DIR/index.html: the table, the crosstable, plots, replays\n"
    "  show MATCH      the trace of a match played, for velmora --replay\n"
    "  matches         every match played: its id, winner, turns and forfeit\n"
    "  --db FILE       the league's database (default: league.db here)\n"
    "  --help, -h      this text\n";

namespace {

constexpr const char* kProgram = "velmora-league";

// Which commands an option belongs to.
enum : unsigned {
  // Each command has one bit, so the set of commands an option belongs to is an OR of bits.
  kNew = 1,
  kAdd = 2,
  kPlay = 4,
  kPending = 8,
  kImport = 16,
  kTable = 32,
  kReport = 64,
  kShow = 128,
  kMatches = 256,
  // 511 is the sum of all nine bits; options not listed in kBelongs, such as --db and --help, get
  // it and fit every command.
  kAny = 511,
};

struct CommandName {
  const char* name;
  unsigned bit;
  // leastWords and mostWords are inclusive bounds on the words after the command; import's 100000
  // only gives it room for many files.
  std::size_t leastWords;
  std::size_t mostWords;
  // The text used in the error line when the word count falls outside the bounds.
  const char* wordsSaid;
};

constexpr CommandName kCommands[] = {
    {"new", kNew, 0, 0, "no words"},
    {"add", kAdd, 2, 2, "NAME and CMD"},
    {"play", kPlay, 0, 0, "no words"},
    {"pending", kPending, 0, 0, "no words"},
    {"import", kImport, 1, 100000, "one FILE at least"},
    {"table", kTable, 0, 0, "no words"},
    {"report", kReport, 0, 0, "no words"},
    {"show", kShow, 1, 1, "one MATCH"},
    {"matches", kMatches, 0, 0, "no words"},
};

struct LeagueCommandLine {
  LeagueOptions o;
  // Names are pushed by note only after a value is accepted, and checked against the command once
  // the command is known.
  std::vector<const char*> given;  // the options given that belong to commands
};

// Splits at commas, reads each piece with readNodes and drops repeats in order, so 120,315,120
// gives 120,315; on any bad piece false is returned and *nodes is left untouched, since it is
// assigned only at the end.
bool readNodeList(const char* text, std::vector<int>* nodes) {
  std::vector<int> list;
  const std::string all = text;
  std::size_t start = 0;
  for (;;) {
    // For the last piece end is npos, and substr with npos - start takes the rest of the text.
    const std::size_t end = all.find(',', start);
    int n = 0;
    if (!readNodes(all.substr(start, end - start).c_str(), &n)) return false;
    if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  *nodes = list;
  return true;
}

// The options with the commands they belong to, beside the kit's table.
struct Belonging {
  const char* name;
  unsigned commands;
};

// --db and --help are absent from this table and so belong to every command.
constexpr Belonging kBelongs[] = {
    {"--seed", kNew},
    {"--max-turns", kNew},
    {"--turn-time", kNew},
    {"--setup-time", kNew},
    {"--army-memory", kNew},
    {"--folder", kAdd},
    {"--version", kAdd},
    {"--pairs", kPlay | kPending},
    {"--nodes", kPlay | kPending},
    {"--jobs", kPlay},
    {"--until", kPlay},
    {"--box", kPlay | kPending},
    {"--no-box", kPlay | kPending},
    {"-o", kReport},
};

// Always returns true, so that each handler can chain it after its check with &&.
bool note(LeagueCommandLine& c, const char* name) {
  c.given.push_back(name);
  return true;
}

// An option not listed here belongs to every command.
unsigned commandsOf(const char* option) {
  for (const Belonging& b : kBelongs) {
    if (std::strcmp(b.name, option) == 0) return b.commands;
  }
  return kAny;
}

// Each handler returns false for a value it refuses, and the kit turns that into the error line
// built from the option's allowed text.
const Option<LeagueCommandLine> kLeagueOptions[] = {
    {{"--db", nullptr, "the name of a file (not beginning with -)"},
     [](const char* v, LeagueCommandLine& c) { return readFileName(v, &c.o.db); }},
    {{"--seed", nullptr, "a whole number from 0 to 4294967295"},
     [](const char* v, LeagueCommandLine& c) {
       unsigned long long seed = 0;
       // The range covers every 32-bit value, so the cast cannot lose anything.
       if (!parseNumber(v, 0, 4294967295u, seed)) return false;
       c.o.settings.seed = static_cast<std::uint32_t>(seed);
       c.o.seedGiven = true;
       return note(c, "--seed");
     }},
    {{"--max-turns", nullptr, "a whole number from 1 to 100000"},
     [](const char* v, LeagueCommandLine& c) {
       unsigned long long turns = 0;
       if (!parseNumber(v, 1, 100000, turns)) return false;
       c.o.settings.maxTurns = static_cast<long long>(turns);
       return note(c, "--max-turns");
     }},
    {{"--turn-time", nullptr, kMillisecondsAllowed},
     [](const char* v, LeagueCommandLine& c) {
       return readMilliseconds(v, &c.o.settings.turnMs) && note(c, "--turn-time");
     }},
    {{"--setup-time", nullptr, kMillisecondsAllowed},
     [](const char* v, LeagueCommandLine& c) {
       return readMilliseconds(v, &c.o.settings.setUpMs) && note(c, "--setup-time");
     }},
    {{"--army-memory", nullptr, kMemoryAllowed},
     [](const char* v, LeagueCommandLine& c) {
       long long bytes = 0;
       if (!readMemory(v, &bytes)) return false;
       // Bytes are turned into MiB rounding down; for example 3221225472 bytes give 3072.
       c.o.settings.memoryMib = bytes >> 20;
       return note(c, "--army-memory");
     }},
    {{"--folder", nullptr, "the name of a folder (not beginning with -)"},
     [](const char* v, LeagueCommandLine& c) {
       return readFileName(v, &c.o.folder) && note(c, "--folder");
     }},
    {{"--version", nullptr, "a text of 1 to 64 characters"},
     [](const char* v, LeagueCommandLine& c) {
       // The text must be 1 to 64 characters; an empty one is refused as well as a longer one.
       if (*v == '\0' || std::strlen(v) > 64) return false;
       c.o.version = v;
       return note(c, "--version");
     }},
    {{"--pairs", nullptr, "a whole number from 1 to 100000"},
     [](const char* v, LeagueCommandLine& c) {
       unsigned long long pairs = 0;
       if (!parseNumber(v, 1, league::kMostPairs, pairs)) return false;
       c.o.plan.pairs = static_cast<long long>(pairs);
       return note(c, "--pairs");
     }},
    {{"--nodes", nullptr, "node counts separated by commas, each 120..510 in steps of 15"},
     [](const char* v, LeagueCommandLine& c) {
       return readNodeList(v, &c.o.plan.nodes) && note(c, "--nodes");
     }},
    {{"--jobs", nullptr, "a whole number from 1 to 64"},
     [](const char* v, LeagueCommandLine& c) {
       unsigned long long jobs = 0;
       if (!parseNumber(v, 1, 64, jobs)) return false;
       c.o.jobs = static_cast<int>(jobs);
       return note(c, "--jobs");
     }},
    {{"--until", nullptr, "seconds, a whole number from 1 to 31536000"},
     [](const char* v, LeagueCommandLine& c) {
       unsigned long long seconds = 0;
       if (!parseNumber(v, 1, 31536000, seconds)) return false;
       c.o.seconds = static_cast<double>(seconds);
       return note(c, "--until");
     }},
    {{"--box", nullptr, nullptr},
     [](const char*, LeagueCommandLine& c) { return (c.o.plan.box = true) && note(c, "--box"); }},
    {{"--no-box", nullptr, nullptr},
     [](const char*, LeagueCommandLine& c) {
       // --box and --no-box overwrite each other, so the last one given decides.
       c.o.plan.box = false;
       return note(c, "--no-box");
     }},
    {{"-o", nullptr, "the name of a folder to write (not beginning with -)"},
     [](const char* v, LeagueCommandLine& c) {
       return readFileName(v, &c.o.reportFolder) && note(c, "-o");
     }},
    {{"--help", "-h", nullptr},
     [](const char*, LeagueCommandLine& c) { return (c.o.help = true); },
     true},
};

bool isOption(const char* argument) {
  for (const Option<LeagueCommandLine>& option : kLeagueOptions) {
    // An argument is an option if any rule in the table names it.
    if (namesRule(option.rule, argument)) return true;
  }
  return false;
}

bool takesValue(const char* argument) {
  for (const Option<LeagueCommandLine>& option : kLeagueOptions) {
    // A rule with allowed text takes a value; --box, --no-box and --help have none and are flags.
    if (namesRule(option.rule, argument)) return option.rule.allowed != nullptr;
  }
  return false;
}

}  // namespace

bool parseLeagueOptions(int argc, const char* const* argv, std::uint32_t defaultSeed, int cores,
                        LeagueOptions& options, std::FILE* err) {
  // The options go to the kit; the words left are the command and its own.
  // A word that begins with - and is no option is the kit's to refuse,
  // unless it comes after the command's words begin (a command to run may
  // hold anything).
  std::vector<const char*> kept = {argv[0]};
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (isOption(argv[i])) {
      kept.push_back(argv[i]);
      // The next argument is taken as the value only if it is not itself an option, so --db --help
      // leaves --db without a value for the kit to report; a non-option such as -x is still taken
      // as a value.
      if (takesValue(argv[i]) && i + 1 < argc && !isOption(argv[i + 1])) kept.push_back(argv[++i]);
    } else if (argv[i][0] == '-' && words.empty()) {
      kept.push_back(argv[i]);
    } else {
      words.push_back(argv[i]);
    }
  }
  LeagueCommandLine line;
  // Defaults are set before the kit reads, so any option given overwrites them.
  line.o.settings.seed = defaultSeed;
  line.o.jobs = cores;
  if (!readCommandLine(kProgram, static_cast<int>(kept.size()), kept.data(), kLeagueOptions, line,
                       err)) {
    return false;
  }
  options = line.o;
  // --help returns before the command is looked for, so it works alone.
  if (options.help) return true;
  if (words.empty()) {
    std::fprintf(err,
                 "%s: no command (new, add, play, pending, import, table, report, show or "
                 "matches); see --help\n",
                 kProgram);
    return false;
  }
  const CommandName* command = nullptr;
  for (const CommandName& c : kCommands) {
    if (words[0] == c.name) command = &c;
  }
  if (command == nullptr) {
    std::fprintf(err, "%s: unknown command %s; see --help\n", kProgram,
                 quotedArgument(words[0].c_str()).c_str());
    return false;
  }
  options.command = words[0];
  options.words.assign(words.begin() + 1, words.end());
  // Belonging is checked only now, because options may come before the command that decides
  // whether they fit.
  for (const char* given : line.given) {
    if ((commandsOf(given) & command->bit) == 0) {
      std::fprintf(err, "%s: %s is not an option of %s; see --help\n", kProgram, given,
                   command->name);
      return false;
    }
  }
  if (options.words.size() < command->leastWords || options.words.size() > command->mostWords) {
    std::fprintf(err, "%s: %s takes %s; see --help\n", kProgram, command->name, command->wordsSaid);
    return false;
  }
  // report has no default folder, so -o is required.
  if (options.command == "report" && options.reportFolder.empty()) {
    std::fprintf(err, "%s: report needs -o DIR, the folder to write it in\n", kProgram);
    return false;
  }
  if (options.command == "add" && !league::validArmyName(options.words[0])) {
    std::fprintf(err, "%s: bad army name %s: allowed are 1 to 40 letters, digits, _ and -\n",
                 kProgram, quotedArgument(options.words[0].c_str()).c_str());
    return false;
  }
  // builtin passes the name check and so must be refused separately.
  if (options.command == "add" && options.words[0] == "builtin") {
    std::fprintf(err, "%s: builtin is the game's own army, a member of every league already\n",
                 kProgram);
    return false;
  }
  // A command of only spaces, or an empty one, has no non-space character, so find_first_not_of
  // returns npos and it is refused.
  if (options.command == "add" && options.words[1].find_first_not_of(' ') == std::string::npos) {
    std::fprintf(err, "%s: add needs a command to run\n", kProgram);
    return false;
  }
  return true;
}

}  // namespace app
