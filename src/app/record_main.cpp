// velmora-record: a match of Velmora to a video or a picture, with no
// display. The match is set up and played by the rules as the game plays it
// and drawn by the game's own drawing code into an offscreen framebuffer.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/record_options.h"
#include "app/scene_set_up.h"
#include "camera/projection.h"
#include "frame/drawings.h"
#include "frame/view_preset.h"
#include "match/army_players.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "platform/offscreen.h"
#include "player/army_box.h"
#include "player/army_program.h"
#include "record/recording.h"
#include "record/video_file.h"
#include "render/gl_setup.h"
#include "render/glf_font.h"
#include "sim/trace_replay.h"
#include "state/game_state.h"
#include "state/random.h"

namespace {

constexpr const char* kProgram = "velmora-record";

volatile std::sig_atomic_t gEndingSignal = 0;

void noteEnding(int signal) { gEndingSignal = signal; }

bool interrupted() { return gEndingSignal != 0; }

// An internal check's abort: ffmpeg and any hidden file go, then the abort
// goes on as it would have.
void endAborted(int signal) {
  record::abandonVideoFileFromHandler();
  player::killArmyProgramsFromHandler();
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// Without SA_RESTART, so that a frame stuck on a full pipe, or the wait for
// ffmpeg to finish, gives way. A write to an ffmpeg that has died raises no
// SIGPIPE here (video_file.cpp): it fails, and says why.
void catchEndings() {
  struct sigaction action {};
  action.sa_handler = noteEnding;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    sigaction(signal, &action, nullptr);
  }
  std::signal(SIGABRT, endAborted);
}

// The pictures and the font: --data-dir, or the installed game's data folder
// found from where the program lies, or, in the build folder that made it,
// that folder itself.
std::string dataFolder(const record::RecordOptions& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return ".";
  std::string folder(self, static_cast<std::size_t>(length));
  folder.erase(folder.rfind('/'));
  for (const std::string& candidate : {folder + "/" VELMORA_GAMES_TO_DATA, folder}) {
    if (access((candidate + "/arial.glf").c_str(), R_OK) == 0) return candidate;
  }
  return folder;
}

int fail(const std::string& why, int status = 1) {
  record::endProgressLine();
  std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
  return status;
}

// The font the overlay writes with, read as the game will read it: the game
// goes on without text, but a film without it is not the game's.
bool fontReadable(std::string* why) {
  render::GlfFont font;
  render::GlfTexels texels;
  const char* reason = nullptr;
  if (render::readGlfFile(render::kFontFile, &font, &texels, &reason)) return true;
  *why = std::string("cannot use ") + render::kFontFile + ": " +
         (reason != nullptr ? reason : "cannot be read");
  return false;
}

// The match the options name, set up as Enter on the entry screen sets it
// up: a named one, the first velmora-sim --seed S plays, or the one of a
// trace (whose set-up queues it).
void setUpMatch(const record::RecordOptions& o) {
  game::setGamePhase(game::NodeEntry);
  game::setNodeCount(o.nodes);
  game::setMoveSpeed(o.speed);
  game::setInfoLineShown(o.info ? 1 : 0);
  game::setDrawingsShown(o.drawings);
  if (o.replay.empty() && o.named) game::queueNamedMatch(o.match);
  if (o.replay.empty() && !o.named) game::seedRandom(o.seed);
  game::pressEnter();
}

// Who plays the sides: the programs asked for, each answer awaited, or the
// trace's match and its answers. Empty, or why not, with the exit status.
std::string setUpArmies(record::RecordOptions& o, const std::string& startFolder, int* status) {
  game::ArmySettings settings;
  settings.limits = {o.setUpMs, o.turnMs};
  settings.memoryBytes = o.armyMemory;
  settings.startFolder = startFolder;
  settings.box = o.box;
  settings.wait = true;
  if (!o.replay.empty()) {
    std::vector<game::ReplayedMatch> matches;
    std::string problem;
    *status = 1;
    // The one match filmed: the one named, or the trace's first.
    const game::ReplayRequest request{o.replay, "velmora-record", o.named ? &o.match : nullptr,
                                      !o.named};
    if (!game::readReplay(request, &matches, &problem)) {
      return problem;
    }
    const game::ReplayedMatch* chosen = &matches.front();
    o.nodes = chosen->nodes;
    settings.replay = true;
    game::setArmySettings(settings);
    game::setReplayedMatches({*chosen});
    return "";
  }
  for (int i = 0; i < 2; ++i) {
    settings.commands[i] = o.armies[i];
    if (o.armies[i].empty()) continue;
    const std::string problem = player::commandProblem(o.armies[i], startFolder);
    if (!problem.empty()) {
      *status = 2;
      return std::string("the command of --") + (i == 0 ? "piramides" : "esferas") +
             " cannot be run: " + problem;
    }
  }
  if (settings.box && (!o.armies[0].empty() || !o.armies[1].empty())) {
    const std::string problem = player::boxProblem();
    if (!problem.empty()) {
      *status = 2;
      return "--box: " + problem;
    }
  }
  game::setArmySettings(settings);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  record::RecordOptions options;
  if (!app::parseRecordOptions(argc, argv, options, stderr)) return 2;
  if (options.help) return app::printOutput(kProgram, app::kRecordUsage);
  if (!record::haveEncoder(options.format)) {
    return fail(std::string("the ffmpeg program is needed for ") +
                record::extensionOf(options.format) + " (Debian package ffmpeg)");
  }
  catchEndings();
  std::atexit(record::abandonVideoFile);
  if (!app::makeAbsolute(options.output)) {
    return fail("cannot tell where " + options.output +
                " is: the working folder: " + std::strerror(errno));
  }
  std::string target;
  std::string why;
  if (!record::followLinks(options.output, &target, &why)) return fail(why);
  if (!record::outputCanBeReplaced(options.output, target, &why)) return fail(why, 2);
  // The programs that play sides run in the folder the user started in.
  std::string here = ".";
  if (!app::makeAbsolute(options.replay) || !app::makeAbsolute(here)) {
    return fail(std::string("cannot tell the working folder: ") + std::strerror(errno));
  }
  int status = 1;
  why = setUpArmies(options, here, &status);
  if (!why.empty()) return fail(why, status);
  std::atexit(game::abandonArmyPrograms);
  const std::string data = dataFolder(options);
  if (chdir(data.c_str()) != 0) {
    return fail("cannot use the data folder " + app::quotedArgument(data.c_str()) + ": " +
                std::strerror(errno));
  }

  if (!platform::openOffscreen(options.width, options.height, &why)) {
    return fail("no OpenGL without a display: " + why);
  }
  if (!fontReadable(&why)) return fail(why);
  app::createCamera();
  app::setUpRendering();
  app::loadPictures();
  setUpMatch(options);
  const std::string name = game::formatMatchName(game::currentMatchSetUp().name);
  const long long last = game::lastTurnToSeek();
  if (!game::armyCannotRun().empty()) return fail(game::armyCannotRun(), 2);
  if (options.fromTurn > last) {
    return fail("--from-turn " + std::to_string(options.fromTurn) + ": the match " + name +
                    " ends at turn " + std::to_string(last),
                2);
  }
  const long long lastTurn = options.toTurn < 0 || options.toTurn > last ? last : options.toTurn;
  game::seekToTurn(options.fromTurn);
  const record::FilmSpan span = record::spanOf(options, lastTurn);
  if (options.format != record::RecordFormat::kPng && record::spanIsEmpty(span)) {
    return fail("nothing to film: turn " + std::to_string(span.firstTurn) +
                    " to itself with no pause; " + options.output + " is not written",
                2);
  }
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);

  camera::onWindowReshape(options.width, options.height);
  game::setViewPreset(options.view);
  game::setGlideTour(options.glide);
  game::seekToTurn(options.fromTurn);
  if (!record::openVideoFile(options, target, &why)) return fail(why);
  record::RecordingResult recorded = record::recordMatch(options, span, interrupted);
  if (recorded.done && !record::finishVideoFile(interrupted, &recorded.why)) {
    recorded.done = false;
  }
  // An interrupt may also have cut a write to ffmpeg short, failing it.
  if (!recorded.done && interrupted()) {
    record::abandonVideoFile();
    return fail("interrupted; " + options.output + " is not written", 128 + gEndingSignal);
  }
  if (!recorded.done) {
    record::abandonVideoFile();
    return fail(recorded.why + "; " + options.output + " is not written");
  }
  platform::closeOffscreen();
  if (!options.quiet) {
    const double seconds = options.format == record::RecordFormat::kPng
                               ? 0
                               : static_cast<double>(recorded.frames) / options.fps;
    std::fprintf(stderr, "%s: %s: %.1f s, %lld frames, %lld bytes\n", kProgram,
                 options.output.c_str(), seconds, recorded.frames, record::videoFileBytes());
  }
  return 0;
}
