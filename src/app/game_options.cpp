// The game's options. freeglut's glutInit takes its own X options out of the
// arguments later; they pass here untouched, with their values.
#include "app/game_options.h"

#include "app/command_line.h"
#include "match/match_timeline.h"

namespace app {

// Every option named here has a row in kGameOptions below, with -h as the alias of --help.
const char* const kGameUsage =
    "usage: velmora [--window] [--nodes N] [--speed V] [--match NAME [--turn T]] [--info]\n"
    "               [--trace FILE] [--watch] [--data-dir DIR] [--help] [--version]\n"
    "               [--piramides CMD] [--esferas CMD] [--turn-time MS] [--setup-time MS]\n"
    "               [--army-memory MIB] [--box | --no-box] [--replay TRACE] [-display NAME]\n"
    "Pyramids against spheres, turn by turn, on a random board, in 3D.\n"
    "  --window       play in an ordinary window (1024x768 to start, resizable;\n"
    "                 F11 switches it to full screen and back) instead of the\n"
    "                 full-screen 1024x768 mode at 75 Hz\n"
    "  --nodes N      the board size the entry screen starts at: 120..510 in steps of 15\n"
    "  --speed V      the move speed to start with: 1, 2, 4, 8 or 16\n"
    "  --match NAME   the first match set up is the one of that name, as velmora-sim names\n"
    "                 its matches (with the same N); the ones after it follow as there\n"
    "  --trace FILE   writes every match played as velmora-sim --trace prints it\n"
    "  --turn T       with --match: opens that match at the end of turn T (0: as set up)\n"
    "  --info         shows the info line (Tab): the match's name, turn and pieces alive\n"
    "  --watch        presses Enter for you: a second after each turn, five after a win;\n"
    "                 shows the info line\n"
    "  --data-dir DIR where the pictures and the font are (default: the current folder;\n"
    "                 the velmora launcher gives the installed ones)\n"
    "  --piramides CMD, --esferas CMD\n"
    "                 that side is played by the program CMD (run by sh -c), as velmora-sim\n"
    "                 runs it; its standard error goes to ~/.local/state/velmora/army.SIDE.log\n"
    "  --turn-time MS, --setup-time MS, --army-memory MIB\n"
    "                 a program's limits, as velmora-sim takes them\n"
    "  --box          each program in a box, as velmora-sim --box runs it (--no-box: with\n"
    "                 the user's rights, the default)\n"
    "  --replay TRACE shows the matches of a trace again, without running any program;\n"
    "                 --match NAME picks one of them\n"
    "  --help, -h     this text\n"
    "  --version      the version\n"
    "  -display NAME  the X display to show on (and freeglut's other X options)\n"
    "Keys: + and - set the board size, Enter starts and continues, F1 a new match,\n"
    "F2 back to the board size, F5 pauses, 1 2 3 4 the camera, Tab the info line,\n"
    "D what the sides' programs drew,\n"
    "PageDown PageUp Home End the next turn, the turn before, the start and the end,\n"
    "Esc quits (man 6 velmora).\n";

namespace {

constexpr const char* kProgram = "velmora";
// Shown in --turn's error lines; the reader's actual upper bound is game::kTurnLimit.
constexpr const char* kTurnAllowed = "a whole number from 0 to 2000, with --match";

// freeglut's X options with a value, and those without: read here only so
// that they are not taken for unknown ones.
constexpr const char* kXValue = "a value for freeglut";
// Returning true accepts a freeglut option and skips its value, if it takes one, without storing
// anything.
bool ignore(const char*, GameOptions&) { return true; }

// readCommandLine uses the first row whose name or alias matches; for a flag row (allowed null) it
// ignores what the reader returns, and a row marked true, as for --help and --version, stops the
// reading there.
const Option<GameOptions> kGameOptions[] = {
    {{"--window", nullptr, nullptr}, [](const char*, GameOptions& o) { return (o.window = true); }},
    {{"--nodes", nullptr, kNodesAllowed},
     [](const char* v, GameOptions& o) { return readNodes(v, &o.nodes); }},
    {{"--speed", nullptr, kSpeedAllowed},
     [](const char* v, GameOptions& o) { return readSpeed(v, &o.speed); }},
    {{"--match", nullptr, kMatchAllowed},
     [](const char* v, GameOptions& o) { return o.named = game::parseMatchName(v, &o.match); }},
    {{"--trace", nullptr, kFileAllowed},
     [](const char* v, GameOptions& o) { return readFileName(v, &o.trace); }},
    // Given by the launcher, which starts the game from the user's folder so
    // that a file named on the command line is the user's.
    {{"--data-dir", nullptr, "a folder"},
     [](const char* v, GameOptions& o) {
       o.dataDir = v;
       // An empty folder is stored but refused, so the error line names --data-dir.
       return *v != '\0';
     }},
    {{"--turn", nullptr, kTurnAllowed},
     [](const char* v, GameOptions& o) {
       unsigned long long turn = 0;
       // parseGameOptions takes a turn of 0 or more to mean --turn was given.
       if (!parseNumber(v, 0, game::kTurnLimit, turn)) return false;
       o.turn = static_cast<long long>(turn);
       return true;
     }},
    {{"--piramides", nullptr, kArmyAllowed},
     [](const char* v, GameOptions& o) { return readArmyCommand(v, &o.armies[0]); }},
    {{"--esferas", nullptr, kArmyAllowed},
     [](const char* v, GameOptions& o) { return readArmyCommand(v, &o.armies[1]); }},
    {{"--turn-time", nullptr, kMillisecondsAllowed},
     [](const char* v, GameOptions& o) { return readMilliseconds(v, &o.turnMs); }},
    {{"--setup-time", nullptr, kMillisecondsAllowed},
     [](const char* v, GameOptions& o) { return readMilliseconds(v, &o.setUpMs); }},
    {{"--army-memory", nullptr, kMemoryAllowed},
     [](const char* v, GameOptions& o) { return readMemory(v, &o.armyMemory); }},
    {{"--box", nullptr, nullptr}, [](const char*, GameOptions& o) { return (o.box = true); }},
    {{"--no-box", nullptr, nullptr},
     [](const char*, GameOptions& o) {
       // Options are read in order, so of --box and --no-box the last one given decides.
       o.box = false;
       return true;
     }},
    {{"--replay", nullptr, "the name of a trace to read (not beginning with -)"},
     [](const char* v, GameOptions& o) { return readFileName(v, &o.replay); }},
    {{"--info", nullptr, nullptr}, [](const char*, GameOptions& o) { return (o.info = true); }},
    {{"--watch", nullptr, nullptr}, [](const char*, GameOptions& o) { return (o.watch = true); }},
    {{"--help", "-h", nullptr}, [](const char*, GameOptions& o) { return (o.help = true); }, true},
    {{"--version", nullptr, nullptr},
     [](const char*, GameOptions& o) { return (o.version = true); },
     true},
    {{"-display", nullptr, "an X display name"},
     [](const char* v, GameOptions& o) {
       // Any display name is accepted here; its argument is stepped over so that it is not read as
       // an option of its own.
       o.display = v;
       return true;
     }},
    {{"-geometry", nullptr, kXValue}, ignore},
    {{"-direct", nullptr, nullptr}, ignore},
    {{"-indirect", nullptr, nullptr}, ignore},
    {{"-iconic", nullptr, nullptr}, ignore},
    {{"-gldebug", nullptr, nullptr}, ignore},
    {{"-sync", nullptr, nullptr}, ignore},
};

}  // namespace

bool parseGameOptions(int argc, const char* const* argv, GameOptions& options, std::FILE* err) {
  // Reset first, so nothing from an earlier call survives and every field not given keeps
  // GameOptions' default.
  options = GameOptions{};
  if (!readCommandLine(kProgram, argc, argv, kGameOptions, options, err)) return false;
  // Help and version skip the checks below, so "--turn 5 --help" still shows the help.
  if (options.help || options.version) return true;
  // A turn needs a match to open: --match, or a trace given by --replay.
  if (options.turn >= 0 && !options.named && options.replay.empty()) {
    std::fprintf(err, "%s: --turn opens a named match: give --match NAME with it\n", kProgram);
    return false;
  }
  // A replay shows what the trace recorded, so a program named for either side is refused with it.
  if (!options.replay.empty() && (!options.armies[0].empty() || !options.armies[1].empty())) {
    std::fprintf(err,
                 "%s: --replay shows matches as their trace holds them: not with --piramides or "
                 "--esferas\n",
                 kProgram);
    return false;
  }
  return true;
}

}  // namespace app
