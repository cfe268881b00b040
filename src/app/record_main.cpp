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

#include "app/command_line.h"
#include "app/record_options.h"
#include "app/recording.h"
#include "app/scene_set_up.h"
#include "app/video_file.h"
#include "camera/projection.h"
#include "frame/view_preset.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "platform/offscreen.h"
#include "state/game_state.h"
#include "state/random.h"

namespace {

constexpr const char* kProgram = "velmora-record";
constexpr int kInterruptedStatus = 130;

volatile std::sig_atomic_t gInterrupted = 0;

void noteInterrupt(int) { gInterrupted = 1; }

bool interrupted() { return gInterrupted != 0; }

// Without SA_RESTART, so that a frame stuck on a full pipe gives way.
void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = noteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

// The pictures and the font: --data-dir, or the installed game's data folder
// found from where the program lies, or, in the build folder that made it,
// that folder itself.
std::string dataFolder(const app::RecordOptions& o) {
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

int fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
  return 1;
}

// The match the options name, set up as Enter on the entry screen sets it
// up: a named one, or the first velmora-sim --seed S plays.
void setUpMatch(const app::RecordOptions& o) {
  game::setGamePhase(game::NodeEntry);
  game::setNodeCount(o.nodes);
  game::setMoveSpeed(o.speed);
  game::setInfoLineShown(o.info ? 1 : 0);
  if (o.named) {
    game::queueNamedMatch(o.match);
  } else {
    game::seedRandom(o.seed);
  }
  game::pressEnter();
}

}  // namespace

int main(int argc, char** argv) {
  app::RecordOptions options;
  if (!app::parseRecordOptions(argc, argv, options, stderr)) return 2;
  if (options.help) return app::printOutput(kProgram, app::kRecordUsage);
  if (!app::haveEncoder(options.format)) {
    return fail(std::string("the ffmpeg program is needed for ") +
                app::extensionOf(options.format) + " (Debian package ffmpeg)");
  }
  catchInterrupts();
  std::atexit(app::abandonVideoFile);
  const std::string data = dataFolder(options);
  if (!app::makeAbsolute(options.output) || chdir(data.c_str()) != 0) {
    return fail("cannot use the data folder " + app::quotedArgument(data.c_str()) + ": " +
                std::strerror(errno));
  }

  std::string why;
  if (!platform::openOffscreen(options.width, options.height, &why)) {
    return fail("no OpenGL without a display: " + why);
  }
  app::createCamera();
  app::setUpRendering();
  app::loadPictures();
  setUpMatch(options);
  const std::string name = game::formatMatchName(game::currentMatchSetUp().name);
  const long long last = game::lastTurnToSeek();
  if (options.fromTurn > last) {
    std::fprintf(stderr, "%s: --from-turn %lld: the match %s ends at turn %lld\n", kProgram,
                 options.fromTurn, name.c_str(), last);
    return 2;
  }
  const long long lastTurn = options.toTurn < 0 || options.toTurn > last ? last : options.toTurn;
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);

  camera::onWindowReshape(options.width, options.height);
  game::setViewPreset(options.view);
  game::seekToTurn(options.fromTurn);
  if (!app::openVideoFile(options, &why)) return fail(why);
  const app::RecordingResult recorded = app::recordMatch(options, lastTurn, interrupted);
  // An interrupt may also have cut a write to ffmpeg short, failing it.
  if (recorded.interrupted || interrupted()) {
    app::abandonVideoFile();
    std::fprintf(stderr, "%s: interrupted; %s is not written\n", kProgram, options.output.c_str());
    return kInterruptedStatus;
  }
  if (!recorded.done || !app::finishVideoFile(&why)) {
    app::abandonVideoFile();
    return fail((recorded.done ? why : recorded.why) + "; " + options.output + " is not written");
  }
  platform::closeOffscreen();
  if (!options.quiet) {
    const double seconds = options.format == app::RecordFormat::kPng
                               ? 0
                               : static_cast<double>(recorded.frames) / options.fps;
    std::fprintf(stderr, "%s: %s: %.1f s, %lld frames, %lld bytes\n", kProgram,
                 options.output.c_str(), seconds, recorded.frames, app::videoFileBytes());
  }
  return 0;
}
