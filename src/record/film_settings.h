// What velmora-record is asked to film and how: the match, the view, the
// picture's size and rate, the span of turns, and the file with its format.
// The command line (app/record_options.h) fills it in; the recording and the
// video file (recording.h, video_file.h) work from it.
#pragma once

#include <cstdint>
#include <string>

#include "match/match_name.h"
#include "state/game_state.h"

namespace record {

// What the file's name asks for, by its extension.
enum class RecordFormat { kMp4, kWebm, kGif, kPng };

// What each format is: its file name's ending, its frame rate when --fps
// is not given and the highest it takes, and what ffmpeg is told after the
// frames' description to encode it (none for a PNG, which is written here).
struct FormatTraits {
  RecordFormat format;
  const char* extension;  // ".mp4", ".webm", ".gif" or ".png"
  int defaultFps;
  int highestFps;
  const char* const* encoder;  // null-ended; the output's name follows
};

const FormatTraits& traitsOf(RecordFormat format);
const char* extensionOf(RecordFormat format);

// The format a file's name asks for by its ending; false for none.
bool formatOfName(const char* name, RecordFormat* format);

struct RecordOptions {
  int nodes = 0;  // given: --nodes is needed
  bool named = false;
  game::MatchName match;
  bool seeded = false;  // the first match velmora-sim --seed S sets up
  std::uint32_t seed = 0;
  float speed = 1;
  game::ViewMode view = game::TopView;
  bool glide = false;  // the free view on the glide tour (frame/view_preset.h)
  int width = 1024;
  int height = 768;
  int fps = 0;  // 0: the format's own rate
  long long fromTurn = 0;
  long long toTurn = -1;  // -1: to the match's end
  int pauseMs = 1000;     // the hold between turns
  bool info = false;
  bool drawings = false;  // the programs' drawings shown (the game's D)
  bool quiet = false;
  std::string output;
  std::string dataDir;  // where the pictures and font are, if not found from the program
  RecordFormat format = RecordFormat::kMp4;
  bool help = false;
  std::string armies[2];  // the sides programs play (Piramides, Esferas), or empty
  int turnMs = 1000;      // a program's time for a turn, and for the set-up
  int setUpMs = 5000;
  long long armyMemory = 2LL << 30;
  bool box = false;    // each program in a box (player/army_box.h)
  std::string replay;  // a trace whose match (the first, or the one --match names) is filmed
};

}  // namespace record
