// velmora-sim's command line: the options and their allowed values, read
// with the kit every program's options share.
#include "app/sim_options.h"

#include "app/command_line.h"

namespace app {

const char* const kSimUsage =
    "usage: velmora-sim [--nodes N] [--matches M] [--seed S] [--speed V] [--max-turns T]\n"
    "                   [--match NAME] [--trace | --csv | --turns] [--help]\n"
    "Plays M matches on boards of N nodes without a window and prints a summary line.\n"
    "  --nodes N      120..510 in steps of 15 (default 120)\n"
    "  --matches M    matches to play, one after another (default 1)\n"
    "  --seed S       0..4294967295; the same seed plays the same matches (default: the clock)\n"
    "  --speed V      1, 2, 4, 8 or 16; changes the frames a move takes, never a decision\n"
    "  --max-turns T  a match still open after T turns ends undecided (default 2000)\n"
    "  --match NAME   plays the one match of that name, as --trace and --csv name each match\n"
    "                 (with the same N); not with --matches or --seed\n"
    "  --trace        every turn: the side that moved and every piece's node, life and state\n"
    "  --csv          one comma-separated row per match after a header, instead of the summary\n"
    "  --turns        one comma-separated row per turn of one match after the header\n"
    "                 turn,side,piramides,esferas,taken, instead of the summary\n"
    "  --help, -h     this text\n";

namespace {

constexpr const char* kProgram = "velmora-sim";
constexpr long long kMaxCount = 2147483647;

// What the command line says beyond the options themselves.
struct SimCommandLine {
  game::SimOptions sim;
  bool matchesGiven = false;
  bool seedGiven = false;
};

bool readCount(const char* text, long long* count) {
  unsigned long long v = 0;
  if (!parseNumber(text, 1, kMaxCount, v)) return false;
  *count = static_cast<long long>(v);
  return true;
}

const Option<SimCommandLine> kSimOptions[] = {
    {{"--nodes", nullptr, kNodesAllowed},
     [](const char* v, SimCommandLine& c) { return readNodes(v, &c.sim.nodes); }},
    {{"--matches", nullptr, "a whole number from 1 to 2147483647"},
     [](const char* v, SimCommandLine& c) {
       return (c.matchesGiven = readCount(v, &c.sim.matches));
     }},
    {{"--seed", nullptr, "a whole number from 0 to 4294967295"},
     [](const char* v, SimCommandLine& c) {
       unsigned long long seed = 0;
       if (!parseNumber(v, 0, 4294967295u, seed)) return false;
       c.sim.seed = static_cast<std::uint32_t>(seed);
       return (c.seedGiven = true);
     }},
    {{"--speed", nullptr, kSpeedAllowed},
     [](const char* v, SimCommandLine& c) { return readSpeed(v, &c.sim.speed); }},
    {{"--max-turns", nullptr, "a whole number from 1 to 2147483647"},
     [](const char* v, SimCommandLine& c) { return readCount(v, &c.sim.maxTurns); }},
    {{"--match", nullptr, kMatchAllowed},
     [](const char* v, SimCommandLine& c) {
       return (c.sim.named = game::parseMatchName(v, &c.sim.match));
     }},
    {{"--trace", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.trace = true); }},
    {{"--csv", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.csv = true); }},
    {{"--turns", nullptr, nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.turns = true); }},
    {{"--help", "-h", nullptr},
     [](const char*, SimCommandLine& c) { return (c.sim.help = true); },
     true},
};

}  // namespace

bool parseSimOptions(int argc, const char* const* argv, std::uint32_t defaultSeed,
                     game::SimOptions& options, std::FILE* err) {
  SimCommandLine line;
  line.sim.seed = defaultSeed;
  if (!readCommandLine(kProgram, argc, argv, kSimOptions, line, err)) return false;
  options = line.sim;
  if (options.help) return true;
  if (options.named && (line.matchesGiven || line.seedGiven)) {
    std::fprintf(err, "%s: --match plays one named match; it takes neither --matches nor --seed\n",
                 kProgram);
    return false;
  }
  if (int{options.trace} + int{options.csv} + int{options.turns} > 1) {
    std::fprintf(err, "%s: --trace, --csv and --turns cannot be combined; see --help\n", kProgram);
    return false;
  }
  if (options.turns && options.matches != 1) {
    std::fprintf(err, "%s: --turns lists the turns of one match; see --help\n", kProgram);
    return false;
  }
  return true;
}

}  // namespace app
