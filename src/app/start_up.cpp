// Start-up: the full-screen window in GLUT game mode (or an ordinary window),
// the camera, the OpenGL state, every callback, the textures, the display
// lists and models, the first game values, then the GLUT loop, which never
// returns.
#include "app/start_up.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_options.h"
#include "app/scene_set_up.h"
#include "camera/camera.h"
#include "camera/projection.h"
#include "frame/display_frame.h"
#include "frame/overlay_lines.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/watch.h"
#include "match/army_players.h"
#include "match/game_trace.h"
#include "match/match_control.h"
#include "match/match_timeline.h"
#include "platform/game_mode_probe.h"
#include "platform/key_repeat.h"
#include "platform/message_box.h"
#include "platform/one_copy.h"
#include "player/army_box.h"
#include "player/army_program.h"
#include "sim/trace_replay.h"
#include "state/game_state.h"
#include "state/random.h"
#include "state/screen.h"

namespace app {

namespace {

void sayGameModeIsMissing() {
  std::printf("El modo Game no esta disponible.\n");
  std::exit(1);
}

// One copy of the game per display (see platform/one_copy.h). The second is
// told on stderr, and in a box when it has no terminal (started from a menu)
// unless the first holds the keyboard, which no box could then have.
void claimTheDisplay(const char* displayName) {
  if (platform::claimDisplay(displayName) != platform::DisplayClaim::kTakenByAnother) return;
  std::fprintf(stderr, "velmora: Velmora is already running on this display\n");
  std::fflush(stderr);
  if (isatty(STDERR_FILENO) == 0 && !platform::keyboardHeldByAnother(displayName)) {
    platform::showMessageBoxOnDisplay("Velmora", "Velmora ya se esta ejecutando en esta pantalla.");
  }
  std::exit(1);
}

// Where asking for the game mode cannot work (see platform/game_mode_probe.h)
// it is not asked for: the line, and status 1.
void lookForTheGameMode(const char* displayName) {
  const platform::GameModeOutlook outlook = platform::lookAtGameMode(displayName);
  if (outlook == platform::GameModeOutlook::kXwayland ||
      outlook == platform::GameModeOutlook::kNoVidMode) {
    sayGameModeIsMissing();
  }
}

// The full screen in the 1024 x 768 mode at 75 Hz, or the line and status 1.
void openGameMode() {
  glutGameModeString("1024x768:32@75");
  glutEnterGameMode();
  createCamera();
  if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) == 0) sayGameModeIsMissing();
  glutEnterGameMode();
}

// An ordinary window of the game's 1024 x 768, or of the largest 4:3 size a
// smaller screen holds, centred on the screen.
void openWindow() {
  game::setPlayingInWindow(1);
  const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
  const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
  const camera::Viewport fit = camera::letterbox(std::min(screenWidth, game::kScreenWidth),
                                                 std::min(screenHeight, game::kScreenHeight),
                                                 game::kScreenWidth, game::kScreenHeight);
  const int width = fit.width > 0 ? fit.width : game::kScreenWidth;
  const int height = fit.height > 0 ? fit.height : game::kScreenHeight;
  glutInitWindowSize(width, height);
  glutInitWindowPosition(std::max(0, (screenWidth - width) / 2),
                         std::max(0, (screenHeight - height) / 2));
  glutCreateWindow("Velmora");
  createCamera();
}

// A trace that fails to open ends the game before it has drawn anything.
void openTheTrace(const std::string& path) {
  const game::TraceOpening opening = game::openGameTrace(path.c_str());
  if (opening == game::TraceOpening::kOpened) return;
  const std::string shown = quotedArgument(path.c_str());
  if (opening == game::TraceOpening::kInUse) {
    std::fprintf(stderr, "velmora: the trace %s is being written by another copy of the game\n",
                 shown.c_str());
  } else if (opening == game::TraceOpening::kNoReader) {
    std::fprintf(stderr, "velmora: no program reads the trace %s, a FIFO; start its reader first\n",
                 shown.c_str());
  } else {
    std::fprintf(stderr, "velmora: cannot write the trace to %s: %s\n", shown.c_str(),
                 std::strerror(errno));
  }
  if (glutGet(GLUT_INIT_STATE) != 0 && glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0) {
    glutLeaveGameMode();
  }
  std::exit(1);
}

// A descriptor the user named for the trace is taken before anything opens
// one, so that a number that is not open is said rather than filled by the
// display's connection, and kept by a copy. Then the standard descriptors
// that were not open are filled with /dev/null, so that what the game
// prints never goes into a descriptor of its own either.
void takeTheTraceDescriptor(const std::string& trace) {
  if (!trace.empty() && game::traceNamesADescriptor(trace.c_str())) openTheTrace(trace);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

// An interrupt, a hang-up or a TERM ends the programs playing sides with
// the game (its exit handlers do it on every other way out).
void endOnSignal(int signal) {
  player::killArmyProgramsFromHandler();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Where the programs' standard error goes: $XDG_STATE_HOME/velmora (by
// default ~/.local/state/velmora), army.SIDE.log, begun anew each match; or
// nowhere, said once, where that folder cannot be made. Never the game's own
// output.
std::string armyLogFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (state != nullptr && state[0] == '/') {
    folder = state;
  } else if (home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/state";
  } else {
    return "";
  }
  folder += "/velmora";
  for (std::size_t slash = 1; slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  return access(folder.c_str(), W_OK) == 0 ? folder : "";
}

// The sides the programs play, or the trace whose matches are shown again:
// a command that cannot run, or a trace that does not match its matches,
// ends the game before it opens anything.
void setUpArmies(const GameOptions& options, const std::string& startFolder) {
  game::ArmySettings settings;
  settings.limits = {options.setUpMs, options.turnMs};
  settings.memoryBytes = options.armyMemory;
  settings.startFolder = startFolder;
  settings.box = options.box;
  settings.wait = false;
  if (!options.replay.empty()) {
    std::vector<game::ReplayedMatch> matches;
    std::string problem;
    const game::ReplayRequest request{options.replay, "velmora",
                                      options.named ? &options.match : nullptr, false};
    if (!game::readReplay(request, &matches, &problem)) {
      std::fprintf(stderr, "velmora: %s\n", problem.c_str());
      std::exit(1);
    }
    settings.replay = true;
    game::setArmySettings(settings);
    game::setReplayedMatches(matches);
    return;
  }
  for (int i = 0; i < 2; ++i) {
    settings.commands[i] = options.armies[i];
    if (options.armies[i].empty()) continue;
    const std::string problem = player::commandProblem(options.armies[i], startFolder);
    if (!problem.empty()) {
      std::fprintf(stderr, "velmora: the command of --%s cannot be run: %s\n",
                   i == 0 ? "piramides" : "esferas", problem.c_str());
      std::exit(2);
    }
  }
  if (!settings.commands[0].empty() || !settings.commands[1].empty()) {
    const std::string boxProblem = settings.box ? player::boxProblem() : "";
    if (!boxProblem.empty()) {
      std::fprintf(stderr, "velmora: --box: %s\n", boxProblem.c_str());
      std::exit(2);
    }
    settings.logFolder = armyLogFolder();
    settings.logPrefix = "army";
    if (settings.logFolder.empty()) {
      settings.logFolder = game::kNoArmyLog;
      std::fprintf(stderr,
                   "velmora: no folder to keep the programs' messages in ($XDG_STATE_HOME or "
                   "$HOME/.local/state): they are not kept\n");
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, endOnSignal);
  }
  game::setArmySettings(settings);
  std::atexit(game::abandonArmyPrograms);
}

// Every way out runs freeglut's exit handler, which destroys the window and
// so calls its close callback, input::quit. Registered after freeglut's,
// this handler runs first and tells quit that the process is already ending
// (by quit itself, or by a failure's exit), so that exit is not called again.
void markTheWayOut() { game::quitting = 1; }

// A failure freeglut cannot go on from: no display, no OpenGL on it, no
// window. A user who started the game from a menu has no terminal, so a box
// says it too. freeglut would carry on after a handler that returns, so the
// process ends here.
void reportGlutFailure(const char* format, va_list args) {
  char what[512];
  std::vsnprintf(what, sizeof what, format, args);
  std::fprintf(stderr, "velmora: %s\n", what);
  std::fflush(stderr);
  const std::string text = std::string("Velmora no puede abrir su ventana.\n") + what;
  platform::showMessageBoxOnDisplay("Error", text.c_str());
  std::exit(1);
}

// The named (or replayed) match set up at once, as Enter on the entry
// screen sets it up, and put at the end of the turn asked for.
void openAtTurn(long long turn) {
  if (game::pressEnter()) input::applyViewPreset(game::TopView);
  game::seekToTurn(turn);
  if (game::turnShown() < turn && game::seekWaiting() == 0) {
    std::fprintf(stderr, "velmora: the match %s ends at turn %lld; it opens there\n",
                 game::formatMatchName(game::currentMatchSetUp().name).c_str(), game::turnShown());
  }
}

// In a window, the title names the match on screen.
void showTitle() {
  if (game::playingInWindow() == 0) return;
  static std::string shown = "Velmora";
  const std::string title = game::windowTitle();
  if (title == shown) return;
  glutSetWindowTitle(title.c_str());
  shown = title;
}

}  // namespace

void startUp(int argc, char** argv, const GameOptions& options, const std::string& startFolder) {
  // A trace or a program whose reader has gone fails its writes with EPIPE,
  // which is said; the game goes on.
  std::signal(SIGPIPE, SIG_IGN);
  takeTheTraceDescriptor(options.trace);
  setUpArmies(options, startFolder);
  platform::setMessageBoxDisplay(options.display);
  glutInitErrorFunc(reportGlutFailure);
  glutInit(&argc, argv);
  std::atexit(markTheWayOut);
  // No stencil buffer: the scene's stencil test then passes everywhere.
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  if (!options.window) lookForTheGameMode(options.display);
  // A pipe is opened before the display is claimed, so that a FIFO that no
  // program reads ends the game before it takes the display. A file waits
  // until this copy owns the display and its window, so that a copy that
  // cannot start leaves it as it was.
  const bool traceOpen = game::traceIsOpen();
  const bool tracePipe = !options.trace.empty() && game::traceGoesToAPipe(options.trace.c_str());
  if (tracePipe && !traceOpen) openTheTrace(options.trace);
  claimTheDisplay(options.display);
  if (options.window) {
    openWindow();
  } else {
    openGameMode();
  }
  if (!options.trace.empty() && !tracePipe && !traceOpen) openTheTrace(options.trace);
  setUpRendering();

  glutReshapeFunc(camera::onWindowReshape);
  // The window's close button, or the window manager's request to close the
  // window (which the game mode's window gets too), quits as Esc does.
  glutCloseFunc(input::quit);
  // A held key's repeats: where the server sends them as presses alone, the
  // keyboard drops them (input/held_keys.h) and freeglut is asked nothing,
  // since its own dropping loses a real press that follows a release read
  // late (platform/key_repeat.h). Elsewhere freeglut drops them: the window
  // ignores them where the game mode switches them off, both this process's
  // own settings, which leave the desktop's keyboard alone.
  if (!platform::sendRepeatsAsPressesAlone()) {
    if (options.window) {
      glutIgnoreKeyRepeat(1);
    } else {
      glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
      glutIgnoreKeyRepeat(0);
    }
  }
  glutDisplayFunc(game::displayFrame);
  glutKeyboardFunc(input::onKeyboard);
  glutKeyboardUpFunc(input::onKeyboardUp);
  glutSpecialFunc(input::onSpecialDown);
  glutSpecialUpFunc(input::onSpecialUp);
  glutMouseFunc(input::onMouse);
  glutMotionFunc(input::onMotion);
  glutPassiveMotionFunc(input::onMotion);
  glutEntryFunc(input::onEntry);

  loadPictures();

  game::setGamePhase(game::NodeEntry);
  game::setNodeCount(options.nodes);
  game::seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  game::setMoveSpeed(options.speed);
  game::setInfoLineShown(options.info || options.watch ? 1 : 0);
  if (!options.replay.empty()) {
    openAtTurn(std::max(0LL, options.turn));
  } else {
    if (options.named) game::queueNamedMatch(options.match);
    if (options.named && options.turn >= 0) openAtTurn(options.turn);
  }
  glutIdleFunc(options.watch ? idleWatching : idle);
  glutMainLoop();
}

void idle() {
  showTitle();
  glutPostRedisplay();
}

void idleWatching() {
  input::watchTick(glutGet(GLUT_ELAPSED_TIME));
  idle();
}

}  // namespace app
