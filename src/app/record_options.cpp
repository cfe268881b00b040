// velmora-record's options and their values.
#include "app/record_options.h"

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "match/match_timeline.h"

namespace app {

// Printed for --help. Its ranges and rules must stay in step with the allowed-value texts of
// kRecordOptions and the checks of parseRecordOptions, which refuse what it rules out.
const char* const kRecordUsage =
    "usage: velmora-record (--nodes N (--match NAME | --seed S) | --replay TRACE [--match NAME])\n"
    "                      [--piramides CMD] [--esferas CMD] [--turn-time MS] [--setup-time MS]\n"
    "                      [--army-memory MIB] [--box | --no-box] [--speed V]\n"
    "                      [--view top|oblique|free|orbit|glide] [--size WxH] [--fps F]\n"
    "                      [--from-turn A] [--to-turn B] [--pause SECONDS] [--info] [--drawings]\n"
    "                      [--quiet] [--data-dir DIR]\n"
    "                      -o FILE.mp4 | FILE.webm | FILE.gif | FILE.png\n"
    "Films a match of Velmora with no display: every frame drawn as the game draws it.\n"
    "  --nodes N        the board size: 120..510 in steps of 15\n"
    "  --match NAME     the match of that name, as velmora-sim and the game's info line name it\n"
    "  --seed S         or the first match velmora-sim --seed S plays (0..4294967295)\n"
    "  --replay TRACE   or a match of a trace, as it was played, without running any program\n"
    "  --piramides CMD, --esferas CMD\n"
    "                   that side is played by the program CMD (run by sh -c), as velmora-sim\n"
    "                   runs it; --turn-time MS, --setup-time MS, --army-memory MIB its limits,\n"
    "                   --box in a box as velmora-sim --box runs it (--no-box: not, the default)\n"
    "  --speed V        the move speed: 1, 2, 4, 8 or 16 (default 1)\n"
    "  --view V         the camera: top, oblique or free, as keys 1 2 3 set it up, or orbit\n"
    "                   (key 4), circling the board once a minute, or glide: the free camera\n"
    "                   as the arrow keys glide it, Up, Left, Down, Right a second each\n"
    "                   (default top)\n"
    "  --size WxH       the picture's size, even numbers from 64x48 to 3840x2160 (default\n"
    "                   1024x768); the game's 4:3 picture is scaled into it between bars\n"
    "  --fps F          video frames a second, 1..120 (GIF 1..50); the match plays at its\n"
    "                   own pace, 60 game frames a second, whatever F (default 60, GIF 20)\n"
    "  --from-turn A    start at the end of turn A (default 0: the match as set up)\n"
    "  --to-turn B      end at the end of turn B (default: the match's end)\n"
    "  --pause SECONDS  the hold on the prompt between turns, 0..60 (default 1)\n"
    "  --info           shows the info line: the match's name, the turn, the pieces alive\n"
    "  --drawings       shows what the sides' programs drew on the board (the game's D key)\n"
    "  --quiet          no progress line, no closing line\n"
    "  -o FILE          the file; its extension chooses: .mp4 (H.264), .webm (VP9), .gif, or\n"
    "                   .png, one picture of the end of turn A\n"
    "  --data-dir DIR   where the game's pictures and font are (default: the installed ones,\n"
    "                   or those beside the program in its build folder)\n"
    "  --help, -h       this text\n";

namespace {

constexpr const char* kProgram = "velmora-record";

// The options, plus one fact their values cannot show: whether --nodes was given. nodes holds a
// value even without the option, and parseRecordOptions needs --nodes unless --replay is given.
struct RecordCommandLine {
  RecordOptions record;
  bool nodesGiven = false;
};

// Accepts 0 up to game::kTurnLimit. Because only values from 0 up are ever stored, a negative turn
// left in the options means the option was not given, and parseRecordOptions relies on that for
// toTurn.
bool readTurn(const char* text, long long* turn) {
  unsigned long long v = 0;
  if (!parseNumber(text, 0, game::kTurnLimit, v)) return false;
  *turn = static_cast<long long>(v);
  return true;
}

// glide is the free camera with glide set. Every other name clears glide, so a --view that is not
// glide leaves glide false.
bool readView(const char* text, record::RecordOptions* options) {
  const struct {
    const char* name;
    game::ViewMode view;
    bool glide;
  } views[] = {{"top", game::TopView, false},
               {"oblique", game::ObliqueView, false},
               {"free", game::FreeView, false},
               {"orbit", game::OrbitView, false},
               {"glide", game::FreeView, true}};
  // An unknown name leaves view and glide as they were and returns false.
  for (const auto& v : views) {
    if (std::strcmp(text, v.name) == 0) {
      options->view = v.view;
      options->glide = v.glide;
      return true;
    }
  }
  return false;
}

// "1024x768": two even whole numbers within the bounds, an x between.
bool readSize(const char* text, int* width, int* height) {
  // The first x splits the text: "1024x768" gives "1024" and "768". A second x stays in the height
  // text and goes to parseNumber with it.
  const char* x = std::strchr(text, 'x');
  if (x == nullptr) return false;
  const std::string w(text, x);
  unsigned long long wide = 0;
  unsigned long long high = 0;
  if (!parseNumber(w.c_str(), 64, 3840, wide) || !parseNumber(x + 1, 48, 2160, high)) return false;
  // Odd sizes are refused: "1023x768" passes the bounds but fails here.
  if (wide % 2 != 0 || high % 2 != 0) return false;
  *width = static_cast<int>(wide);
  *height = static_cast<int>(high);
  return true;
}

// Seconds with up to three decimals: "1", "0.5", "2.25".
bool readSeconds(const char* text, int* ms) {
  const char* dot = std::strchr(text, '.');
  // "2.25" splits into whole "2" and fraction "25"; with no dot the whole text is the whole part
  // and the fraction is empty.
  const std::string whole = dot != nullptr ? std::string(text, dot) : std::string(text);
  std::string fraction = dot != nullptr ? std::string(dot + 1) : std::string();
  // At most three decimals, and a dot needs a digit after it: "1." and "0.1234" are refused.
  if (fraction.size() > 3 || (dot != nullptr && fraction.empty())) return false;
  // Padding to three digits turns the fraction into milliseconds: "5" becomes "500" and "25"
  // becomes "250", so "2.25" gives 2000 + 250 = 2250.
  fraction.resize(3, '0');
  unsigned long long s = 0;
  unsigned long long f = 0;
  if (!parseNumber(whole.c_str(), 0, 60, s) || !parseNumber(fraction.c_str(), 0, 999, f)) {
    return false;
  }
  // The whole part alone may be 60, so "60.5" passes both reads and is refused here as 60500 ms.
  if (s * 1000 + f > 60000) return false;
  *ms = static_cast<int>(s * 1000 + f);
  return true;
}

// A value beginning with - is refused, so a following option is not taken for the file name. The
// extension chooses the format through record::formatOfName, and an unknown extension is refused.
bool readOutput(const char* text, RecordOptions& o) {
  if (text[0] == '-' || !record::formatOfName(text, &o.format)) return false;
  o.output = text;
  return true;
}

// Each entry holds the option's spelling, a second spelling or nullptr, and the text of its
// allowed values, with a handler that returns false to refuse the value. The handlers of entries
// whose text is nullptr ignore their argument.
const Option<RecordCommandLine> kRecordOptions[] = {
    {{"--nodes", nullptr, kNodesAllowed},
     [](const char* v, RecordCommandLine& c) {
       // nodesGiven is true only when the value was read.
       return (c.nodesGiven = readNodes(v, &c.record.nodes));
     }},
    {{"--match", nullptr, kMatchAllowed},
     [](const char* v, RecordCommandLine& c) {
       // named records whether the name was read. Without --replay, parseRecordOptions requires
       // exactly one of named and seeded.
       return (c.record.named = game::parseMatchName(v, &c.record.match));
     }},
    {{"--seed", nullptr, "a whole number from 0 to 4294967295"},
     [](const char* v, RecordCommandLine& c) {
       unsigned long long seed = 0;
       // The top of the range is the largest std::uint32_t, so the cast keeps the value.
       if (!parseNumber(v, 0, 4294967295u, seed)) return false;
       c.record.seed = static_cast<std::uint32_t>(seed);
       return (c.record.seeded = true);
     }},
    {{"--replay", nullptr, "the name of a trace to read (not beginning with -)"},
     [](const char* v, RecordCommandLine& c) { return readFileName(v, &c.record.replay); }},
    {{"--piramides", nullptr, kArmyAllowed},
     [](const char* v, RecordCommandLine& c) { return readArmyCommand(v, &c.record.armies[0]); }},
    {{"--esferas", nullptr, kArmyAllowed},
     [](const char* v, RecordCommandLine& c) { return readArmyCommand(v, &c.record.armies[1]); }},
    {{"--turn-time", nullptr, kMillisecondsAllowed},
     [](const char* v, RecordCommandLine& c) { return readMilliseconds(v, &c.record.turnMs); }},
    {{"--setup-time", nullptr, kMillisecondsAllowed},
     [](const char* v, RecordCommandLine& c) { return readMilliseconds(v, &c.record.setUpMs); }},
    {{"--army-memory", nullptr, kMemoryAllowed},
     [](const char* v, RecordCommandLine& c) { return readMemory(v, &c.record.armyMemory); }},
    {{"--box", nullptr, nullptr},
     [](const char*, RecordCommandLine& c) { return (c.record.box = true); }},
    {{"--no-box", nullptr, nullptr},
     [](const char*, RecordCommandLine& c) {
       // --box and --no-box each set box outright. False is also box's value when neither is
       // given.
       c.record.box = false;
       return true;
     }},
    {{"--speed", nullptr, kSpeedAllowed},
     [](const char* v, RecordCommandLine& c) { return readSpeed(v, &c.record.speed); }},
    {{"--view", nullptr, "top, oblique, free, orbit or glide"},
     [](const char* v, RecordCommandLine& c) { return readView(v, &c.record); }},
    {{"--size", nullptr, "WxH, even numbers from 64x48 to 3840x2160"},
     [](const char* v, RecordCommandLine& c) {
       return readSize(v, &c.record.width, &c.record.height);
     }},
    {{"--fps", nullptr, "a whole number from 1 to 120"},
     [](const char* v, RecordCommandLine& c) {
       // Only 1..120 is checked here. A format's lower cap is applied in parseRecordOptions once
       // -o has chosen the format, and there an fps of 0 is replaced by the format's default.
       unsigned long long fps = 0;
       if (!parseNumber(v, 1, 120, fps)) return false;
       c.record.fps = static_cast<int>(fps);
       return true;
     }},
    {{"--from-turn", nullptr, "a whole number from 0 to 2000"},
     [](const char* v, RecordCommandLine& c) { return readTurn(v, &c.record.fromTurn); }},
    {{"--to-turn", nullptr, "a whole number from 0 to 2000"},
     [](const char* v, RecordCommandLine& c) { return readTurn(v, &c.record.toTurn); }},
    {{"--pause", nullptr, "seconds from 0 to 60, such as 1 or 0.5"},
     [](const char* v, RecordCommandLine& c) { return readSeconds(v, &c.record.pauseMs); }},
    {{"--info", nullptr, nullptr},
     [](const char*, RecordCommandLine& c) { return (c.record.info = true); }},
    {{"--drawings", nullptr, nullptr},
     [](const char*, RecordCommandLine& c) { return (c.record.drawings = true); }},
    {{"--quiet", nullptr, nullptr},
     [](const char*, RecordCommandLine& c) { return (c.record.quiet = true); }},
    {{"--data-dir", nullptr, "a folder"},
     [](const char* v, RecordCommandLine& c) {
       // The folder is stored even when empty, but an empty value is refused.
       c.record.dataDir = v;
       return *v != '\0';
     }},
    {{"-o", nullptr, "a file name ending in .mp4, .webm, .gif or .png"},
     [](const char* v, RecordCommandLine& c) { return readOutput(v, c.record); }},
    {{"--help", "-h", nullptr},
     [](const char*, RecordCommandLine& c) { return (c.record.help = true); },
     true},
};

// Always returns false, so each check can end with return refuse(...), writing one line to err.
bool refuse(std::FILE* err, const char* what) {
  std::fprintf(err, "%s: %s; see --help\n", kProgram, what);
  return false;
}

}  // namespace

bool parseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::FILE* err) {
  RecordCommandLine line;
  if (!readCommandLine(kProgram, argc, argv, kRecordOptions, line, err)) return false;
  // options is filled before the checks, so after a refusal it still holds what was read.
  options = line.record;
  // --help skips every check below, so it works with an otherwise incomplete command line.
  if (options.help) return true;
  if (!options.replay.empty()) {
    // A replay takes its board and sides from the trace, so options that choose them are refused.
    // --match is still allowed with it.
    if (line.nodesGiven || options.seeded || !options.armies[0].empty() ||
        !options.armies[1].empty()) {
      return refuse(err,
                    "--replay films a match as its trace holds it: not with --nodes, --seed, "
                    "--piramides or --esferas");
    }
  } else {
    if (!line.nodesGiven) return refuse(err, "--nodes N is needed");
    // Equal flags mean both or neither was given: both would be --match with --seed, and neither
    // chooses no match.
    if (options.named == options.seeded) {
      return refuse(err, "give one of --match NAME and --seed S");
    }
  }
  if (options.output.empty()) return refuse(err, "-o FILE is needed");
  // A negative toTurn means no --to-turn and sets no bound. --from-turn 5 --to-turn 3 is refused;
  // 5 and 5 is not.
  if (options.toTurn >= 0 && options.toTurn < options.fromTurn) {
    return refuse(err, "--to-turn comes before --from-turn");
  }
  const record::FormatTraits& format = record::traitsOf(options.format);
  // --fps stores only 1..120, so 0 means it was not given and the format's default applies.
  if (options.fps == 0) options.fps = format.defaultFps;
  // An --fps within 1..120 may still exceed what the chosen format takes, so the message names the
  // format and its limit.
  if (options.fps > format.highestFps) {
    const std::string why = std::string("--fps ") + std::to_string(options.fps) + ": a " +
                            (format.extension + 1) + " takes at most " +
                            std::to_string(format.highestFps) + " frames a second";
    return refuse(err, why.c_str());
  }
  return true;
}

}  // namespace app
