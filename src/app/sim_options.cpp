// velmora-sim's command line: the options and their allowed values, read
// with the kit every program's options share.
#include "app/sim_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/command_line.h"

namespace app {

const char* const kSimUsage =
    "usage: velmora-sim [--nodes N] [--matches M] [--seed S] [--speed V] [--max-turns T]\n"
    "                   [--match NAME] [--trace | --csv | --turns]\n"
    "                   [--piramides CMD] [--esferas CMD] [--turn-time MS] [--setup-time MS]\n"
    "                   [--army-memory MIB] [--army-log DIR] [--jobs J]\n"
    "       velmora-sim --replay TRACE [--trace | --csv]\n"
    "Plays M matches on boards of N nodes without a window and prints a summary line.\n"
    "  --nodes N      120..510 in steps of 15 (default 120)\n"
    "  --matches M    matches to play (default 1), each named from S and its number\n"
    "  --seed S       0..4294967295; the same seed plays the same matches (default: the clock)\n"
    "  --speed V      1, 2, 4, 8 or 16; changes the frames a move takes, never a decision\n"
    "  --max-turns T  a match still open after T turns ends undecided (default 2000)\n"
    "  --match NAME   plays the match of that name, as --trace and --csv name each match (with\n"
    "                 the same N); with --matches M, the M-1 after it as the game sets them\n"
    "                 up after it; not with --seed\n"
    "  --trace        every turn: the side that moved and every piece's node, life and state\n"
    "  --csv          one comma-separated row per match after a header, instead of the summary\n"
    "  --turns        one comma-separated row per turn of one match after the header\n"
    "                 turn,side,piramides,esferas,taken, instead of the summary\n"
    "  --piramides CMD, --esferas CMD\n"
    "                 that side is played by the program CMD (run by sh -c), over the line\n"
    "                 protocol of docs/armies.md; builtin (the default) is the game's own army\n"
    "  --turn-time MS     a program's time to answer each turn (default 1000)\n"
    "  --setup-time MS    a program's time to answer the set-up (default 5000)\n"
    "  --army-memory MIB  the memory a program may take (default 2048)\n"
    "  --army-log DIR     each program's standard error to DIR/NAME.SIDE.log\n"
    "  --jobs J       the matches shared out among J processes (default: one per core); the\n"
    "                 output is the same whatever J\n"
    "  --replay TRACE plays again the matches of a trace, without running any program, and\n"
    "                 refuses it at its first line that differs from its match\n"
    "  --help, -h     this text\n";

namespace {

constexpr const char* kProgram = "velmora-sim";
// The largest 32-bit signed value, the upper bound of --matches and --max-turns.
constexpr long long kMaxCount = 2147483647;

// What the command line says beyond the options themselves.
struct SimCommandLine {
  game::SimOptions sim;
  // These flags tell an option that was given from a default, since seed is preset to the clock
  // and jobs is computed later. parseSimOptions checks them for --replay, --match and --jobs.
  bool matchesGiven = false;
  bool seedGiven = false;
  bool nodesGiven = false;
  bool maxTurnsGiven = false;
  bool jobsGiven = false;
};

// Zero is refused: a run needs at least one match, and a match at least one turn.
bool readCount(const char* text, long long* count) {
  unsigned long long v = 0;
  if (!parseNumber(text, 1, kMaxCount, v)) return false;
  *count = static_cast<long long>(v);
  return true;
}

// Laid out as velmora-record's table: spelling, second spelling, allowed-value text, and a handler
// returning false to refuse the value.
const Option<SimCommandLine> kSimOptions[] = {
    {{"--nodes", nullptr, kNodesAllowed},
     [](const char* v, SimCommandLine& c) { return (c.nodesGiven = readNodes(v, &c.sim.nodes)); }},
    {{"--matches", nullptr, "a whole number from 1 to 2147483647"},
     [](const char* v, SimCommandLine& c) {
       // matchesGiven is true only when the value was read. It matters only to --replay, since
       // matches otherwise keeps its default.
       return (c.matchesGiven = readCount(v, &c.sim.matches));
     }},
    {{"--seed", nullptr, "a whole number from 0 to 4294967295"},
     [](const char* v, SimCommandLine& c) {
       unsigned long long seed = 0;
       if (!parseNumber(v, 0, 4294967295u, seed)) return false;
       c.sim.seed = static_cast<std::uint32_t>(seed);
       // seedGiven tells --seed apart from the clock's seed set in parseSimOptions, so --match
       // refuses only a seed that was given.
       return (c.seedGiven = true);
     }},
    {{"--speed", nullptr, kSpeedAllowed},
     [](const char* v, SimCommandLine& c) { return readSpeed(v, &c.sim.speed); }},
    {{"--max-turns", nullptr, "a whole number from 1 to 2147483647"},
     [](const char* v, SimCommandLine& c) {
       return (c.maxTurnsGiven = readCount(v, &c.sim.maxTurns));
     }},
    {{"--match", nullptr, kMatchAllowed},
     [](const char* v, SimCommandLine& c) {
       // named records whether the name was read; it is refused with --seed and with --replay.
       return (c.sim.named = game::parseMatchName(v, &c.sim.match));
     }},
    {{"--trace", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.trace = true); }},
    {{"--csv", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.csv = true); }},
    {{"--turns", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.turns = true); }},
    {{"--piramides", nullptr, kArmyAllowed},
     [](const char* v, SimCommandLine& c) {
       return readArmyCommand(v, &c.sim.armies.commands[0]);
     }},
    {{"--esferas", nullptr, kArmyAllowed},
     [](const char* v, SimCommandLine& c) {
       return readArmyCommand(v, &c.sim.armies.commands[1]);
     }},
    {{"--turn-time", nullptr, kMillisecondsAllowed},
     [](const char* v, SimCommandLine& c) {
       return readMilliseconds(v, &c.sim.armies.limits.turnMs);
     }},
    {{"--setup-time", nullptr, kMillisecondsAllowed},
     [](const char* v, SimCommandLine& c) {
       return readMilliseconds(v, &c.sim.armies.limits.setUpMs);
     }},
    {{"--army-memory", nullptr, kMemoryAllowed},
     [](const char* v, SimCommandLine& c) { return readMemory(v, &c.sim.armies.memoryBytes); }},
    {{"--army-log", nullptr, "the name of a folder (not beginning with -)"},
     [](const char* v, SimCommandLine& c) { return readFileName(v, &c.sim.armies.logFolder); }},
    {{"--jobs", nullptr, "a whole number from 1 to 64"},
     [](const char* v, SimCommandLine& c) {
       unsigned long long jobs = 0;
       if (!parseNumber(v, 1, 64, jobs)) return false;
       c.sim.jobs = static_cast<int>(jobs);
       // jobsGiven keeps parseSimOptions from replacing the value with the core count.
       return (c.jobsGiven = true);
     }},
    {{"--replay", nullptr, "the name of a trace to read (not beginning with -)"},
     [](const char* v, SimCommandLine& c) { return readFileName(v, &c.sim.replay); }},
    {{"--help", "-h", nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.help = true); },
     true},
};

}  // namespace

bool parseSimOptions(int argc, const char* const* argv, std::uint32_t defaultSeed,
                     game::SimOptions& options, std::FILE* err) {
  SimCommandLine line;
  // The clock's seed goes in first, so a --seed read afterwards replaces it.
  line.sim.seed = defaultSeed;
  if (!readCommandLine(kProgram, argc, argv, kSimOptions, line, err)) return false;
  options = line.sim;
  if (options.help) return true;
  // A named match already fixes where the matches start, so a given seed is refused. The default
  // seed from the clock does not count.
  if (options.named && line.seedGiven) {
    std::fprintf(err, "%s: --match starts from a named match; it takes no --seed\n", kProgram);
    return false;
  }
  // Each flag counts 1, so any two of the three, such as --trace --csv, reach 2 and are refused.
  if (int{options.trace} + int{options.csv} + int{options.turns} > 1) {
    std::fprintf(err, "%s: --trace, --csv and --turns cannot be combined; see --help\n", kProgram);
    return false;
  }
  // matches is 1 unless --matches changed it, so --turns with --matches 3 is refused.
  if (options.turns && options.matches != 1) {
    std::fprintf(err, "%s: --turns lists the turns of one match; see --help\n", kProgram);
    return false;
  }
  // A program for either side counts, whichever side it plays.
  const bool programs = !options.armies.commands[0].empty() || !options.armies.commands[1].empty();
  // A replay's board, matches and sides come from the trace, so every option that chooses them is
  // refused. Unlike velmora-record, --match is refused too.
  if (!options.replay.empty() &&
      (line.nodesGiven || line.matchesGiven || line.seedGiven || line.maxTurnsGiven ||
       options.named || programs || options.turns || line.jobsGiven)) {
    std::fprintf(err,
                 "%s: --replay takes its matches from the trace: not with --nodes, --matches, "
                 "--seed, --max-turns, --match, --piramides, --esferas, --turns or --jobs\n",
                 kProgram);
    return false;
  }
  if (!line.jobsGiven) {
    // sysconf returns -1 when it cannot tell, and the clamp turns that into 1. A machine with 96
    // cores gets 64, the top of --jobs.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    options.jobs = static_cast<int>(std::clamp(cores, 1L, 64L));
  }
  if (!options.armies.logFolder.empty()) {
    // The folder must already exist, be a folder, and be writable by this user. stat follows a
    // link to a folder, so a link to one passes.
    struct stat folder {};
    if (stat(options.armies.logFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        access(options.armies.logFolder.c_str(), W_OK) != 0) {
      std::fprintf(err, "%s: --army-log %s: not a folder this user can write in\n", kProgram,
                   quotedArgument(options.armies.logFolder.c_str()).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace app
