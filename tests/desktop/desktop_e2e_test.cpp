// The game on the desktops users have, where the full-screen mode of 1024 x
// 768 at 75 Hz is missing: an Xvfb screen of 1920 x 1080 (no window manager),
// and Xwayland inside a headless weston (a Wayland desktop). Started as a
// user starts it (make run's launcher), driven with real keys and mouse, and
// judged by photographs of its window: the entry text, a match, the picture
// kept 4:3 through a resize and full screen, the free camera held at the
// window's centre, the timeline strip's pointer in a window, and Esc or the
// close button, which end it with 1 after its trace failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "game/game_fixture.h"
#include "game/game_screen.h"
#include "support/processes.h"
#include "support/rgb_image.h"
#include "support/screenshot.h"
#include "support/x_input.h"
#include "support/x_session.h"

namespace {

using xtest::RgbImage;

constexpr int kStartMs = 20000;
constexpr int kTurnMs = 30000;
const std::string kLauncher = VELMORA_BUILD_DIR "/velmora-launcher";
const std::string kGame = VELMORA_BUILD_DIR "/velmora";
const std::string kNoModeLine = "El modo Game no esta disponible.";

// Where the picture lies in a photograph of the window: the columns and rows
// holding any pixel that is not pure black (the bars are cleared to black;
// the sky behind a match is nowhere pure black across a whole line).
xtest::PixelRect pictureIn(const RgbImage& image) {
  auto lit = [&](int x, int y) {
    const xtest::Rgb c = xtest::pixelAt(image, x, y);
    return c.r + c.g + c.b > 0;
  };
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!lit(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// The largest 4:3 rectangle centred in a window of this size.
xtest::PixelRect letterboxOf(int width, int height) {
  if (width * 3 > height * 4) {
    const int w = height * 4 / 3;
    return {(width - w) / 2, 0, w, height};
  }
  const int h = width * 3 / 4;
  return {0, (height - h) / 2, width, h};
}

bool near(const xtest::PixelRect& seen, const xtest::PixelRect& expected) {
  return std::abs(seen.x - expected.x) <= 2 && std::abs(seen.y - expected.y) <= 2 &&
         std::abs(seen.width - expected.width) <= 3 && std::abs(seen.height - expected.height) <= 3;
}

std::string testName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

struct Pointer {
  int x = 0;
  int y = 0;
};

class Desktop : public testing::Test {
 protected:
  enum class Server { kXvfb, kWeston };

  void TearDown() override {
    if (game_ > 0) {
      kill(-game_, SIGKILL);
      xtest::waitWithin(game_, 5000, nullptr);
    }
    if (server_ == Server::kWeston) {
      xtest::stopWeston(&display_);
    } else {
      xtest::stopXvfb(&display_);
    }
    unlink(outPath().c_str());
    unlink(errPath().c_str());
  }

  void startServer(Server server) {
    server_ = server;
    if (!xtest::haveProgram("xdotool") || !xtest::haveProgram("import")) {
      GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
    }
    if (server == Server::kXvfb) {
      if (!xtest::haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
      ASSERT_TRUE(xtest::startXvfb(&display_, 1920, 1080));
      return;
    }
    std::string why;
    switch (xtest::startWeston(&display_, &why)) {
      case xtest::ServerStart::kStarted:
        return;
      case xtest::ServerStart::kSkipped:
        GTEST_SKIP() << why;
      case xtest::ServerStart::kFailed:
        FAIL() << why;
    }
  }

  std::string outPath() const {
    return "/tmp/velmora-desktop-" + std::to_string(getpid()) + ".out";
  }
  std::string errPath() const {
    return "/tmp/velmora-desktop-" + std::to_string(getpid()) + ".err";
  }

  // Starts a program in the build folder and waits for the game's window.
  void startGame(const std::vector<std::string>& argv) {
    game_ = xtest::spawnProgram(argv, display_.name, outPath(), errPath(), VELMORA_BUILD_DIR);
    ASSERT_GT(game_, 0);
    window_ = xtest::findWindow("Velmora", display_.name, kStartMs);
    ASSERT_FALSE(window_.empty()) << "no window titled Velmora; stderr: "
                                  << xtest::readFile(errPath());
  }

  xtest::WindowGeometry geometry() {
    xtest::WindowGeometry g;
    EXPECT_TRUE(xtest::windowGeometry(window_, display_.name, &g));
    return g;
  }

  Pointer pointer() {
    std::istringstream words(xtest::runOutput("xdotool getmouselocation", display_.name));
    Pointer p;
    for (std::string word; words >> word;) {
      if (word.rfind("x:", 0) == 0) p.x = std::atoi(word.c_str() + 2);
      if (word.rfind("y:", 0) == 0) p.y = std::atoi(word.c_str() + 2);
    }
    return p;
  }

  // Keys reach the window only under the pointer (neither desktop here gives
  // it the focus), so the pointer goes to the window's centre, by a relative
  // move on weston (see scripts/weston.sh).
  void pointerToCentre() {
    const xtest::WindowGeometry g = geometry();
    const Pointer at = pointer();
    const int dx = g.x + g.width / 2 - at.x;
    const int dy = g.y + g.height / 2 - at.y;
    if (dx != 0 || dy != 0) {
      ASSERT_TRUE(xtest::moveMouseBy(display_.name, dx, dy));
    }
  }

  RgbImage shot(const std::string& name) {
    RgbImage image;
    std::string why;
    EXPECT_TRUE(xtest::takeWindowShot(display_.name, window_,
                                      xtest::screenshotPath(testName() + "." + name), &image, &why))
        << why;
    return image;
  }

  bool waitFor(const std::string& name, int timeoutMs,
               const std::function<bool(const RgbImage&)>& seen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // A shot of a large window can take seconds under load: the last one
      // is begun once the time is up, so that the game has all of it.
      const bool late = std::chrono::steady_clock::now() >= deadline;
      last_ = shot(name);
      if (last_.width > 0 && seen(last_)) return true;
      if (late) return false;
      xtest::pauseMs(150);
    }
  }

  void keys(const std::string& k) { ASSERT_TRUE(xtest::pressKeys(display_.name, k)) << k; }

  // Waits until the window has this size and the picture in it is the
  // largest 4:3 rectangle centred in it (the window is photographed between
  // frames, so the first picture after a resize may still be the old one).
  bool letterboxedIn(const std::string& name, int width, int height) {
    return waitFor(name, 5000, [&](const RgbImage& s) {
      return s.width == width && s.height == height &&
             near(pictureIn(s), letterboxOf(width, height));
    });
  }

  // The whole play of a window: entry screen, a match, a resize, full screen
  // and back, the free camera held at the window's centre, then Esc.
  void playInTheWindow() {
    const xtest::WindowGeometry start = geometry();
    EXPECT_EQ(start.width, 1024);
    EXPECT_EQ(start.height, 768);
    pointerToCentre();
    ASSERT_TRUE(waitFor("entry", kStartMs, [](const RgbImage& s) {
      return s.width == 1024 && gametest::textPixels(s, gametest::entryBand(0)) > 100;
    })) << "no entry screen";

    keys("Return");
    ASSERT_TRUE(waitFor("match", kTurnMs, [](const RgbImage& s) {
      return gametest::textPixels(s, gametest::promptBand()) > 100;
    })) << "no match after Enter";
    EXPECT_TRUE(near(pictureIn(last_), letterboxOf(1024, 768)));
    // The title names the match, as a user would type it back.
    const std::string title = xtest::runOutput("xdotool getwindowname " + window_, display_.name);
    EXPECT_TRUE(std::regex_match(title, std::regex("Velmora - 120 nodos - [0-9a-f]{8}[PE]\n")))
        << title;

    // A wide, low window: bars left and right.
    ASSERT_EQ(
        xtest::runOutput("xdotool windowsize " + window_ + " 1400 600 && echo ok", display_.name),
        "ok\n");
    ASSERT_TRUE(letterboxedIn("wide", 1400, 600)) << "the picture did not keep its shape";

    // F11: the whole screen, the picture 4:3 in its middle; F11 again: back.
    pointerToCentre();
    keys("F11");
    ASSERT_TRUE(letterboxedIn("full-screen", 1920, 1080)) << "F11 did not fill the screen";
    pointerToCentre();
    keys("F11");
    ASSERT_TRUE(letterboxedIn("back", 1400, 600)) << "F11 did not bring the window back";

    // The free camera: the left button held turns it, with the pointer held
    // at the window's centre.
    pointerToCentre();
    keys("3");
    ASSERT_TRUE(waitFor("free-view", 5000, differsFrom(last_)));
    const RgbImage before = last_;
    ASSERT_TRUE(xtest::moveMouseBy(display_.name, 200, 100));
    ASSERT_TRUE(xtest::mouseDown(display_.name, 1));
    xtest::pauseMs(300);
    const xtest::WindowGeometry g = geometry();
    const Pointer held = pointer();
    EXPECT_NEAR(held.x, g.x + g.width / 2, 1);
    EXPECT_NEAR(held.y, g.y + g.height / 2, 1);
    for (int step = 0; step < 5; ++step) {
      ASSERT_TRUE(xtest::moveMouseBy(display_.name, 30, 0));
      xtest::pauseMs(80);
    }
    ASSERT_TRUE(xtest::mouseUp(display_.name, 1));
    ASSERT_TRUE(waitFor("turned", 5000, differsFrom(before))) << "the mouse did not turn";

    pointerToCentre();
    keys("Escape");
    int status = 0;
    ASSERT_TRUE(xtest::waitWithin(game_, 10000, &status)) << "Esc did not end the game";
    game_ = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  // Plays the first turn of a match from the entry screen, and waits for
  // the prompt after it.
  void playATurn() {
    pointerToCentre();
    ASSERT_TRUE(waitFor("entry", kStartMs, [](const RgbImage& s) {
      return gametest::textPixels(s, gametest::entryBand(0)) > 100;
    })) << "no entry screen";
    keys("Return");
    ASSERT_TRUE(waitFor("turn", kTurnMs, [](const RgbImage& s) {
      return gametest::textPixels(s, gametest::promptBand()) > 100;
    })) << "no prompt after the first turn";
  }

  // Ends the game with Esc, or with the request the close button of a
  // window manager sends; its exit status, -1 if it did not end by itself.
  int endWith(bool escape) {
    if (escape) {
      pointerToCentre();
      keys("Escape");
    } else {
      EXPECT_TRUE(xtest::askToClose(window_, display_.name));
    }
    int status = 0;
    const bool ended = xtest::waitWithin(game_, 10000, &status);
    game_ = -1;
    EXPECT_TRUE(ended) << (escape ? "Esc" : "the close button") << " did not end the game";
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The window's picture once two shots in a row are the same.
  RgbImage settled(const std::string& name) {
    RgbImage before = shot(name);
    for (int i = 0; i < 20; ++i) {
      xtest::pauseMs(200);
      const RgbImage now = shot(name);
      if (now.width > 0 && xtest::differingFraction(before, now, 0) == 0) return now;
      before = now;
    }
    ADD_FAILURE() << "the picture did not settle: " << name;
    return before;
  }

  // The count the game gave at its end with VELMORA_REDRAW=check: every
  // frame it kept, drawn whole beside it, came out the same.
  void expectKeptFramesAsWhole() {
    const std::string err = xtest::readFile(errPath());
    const std::string said = "VELMORA_REDRAW=check: ";
    const std::size_t at = err.rfind(said);
    ASSERT_NE(at, std::string::npos) << err;
    long long compared = 0, differed = -1;
    ASSERT_EQ(std::sscanf(err.c_str() + at + said.size(),
                          "%lld kept frames compared, %lld differed", &compared, &differed),
              2)
        << err;
    EXPECT_EQ(differed, 0) << err;
    EXPECT_GT(compared, 20);
    RecordProperty("kept_frames_compared", std::to_string(compared));
  }

  static std::function<bool(const RgbImage&)> differsFrom(const RgbImage& before) {
    return [before](const RgbImage& s) {
      return s.width == before.width && s.height == before.height &&
             xtest::differingFraction(before, s, 8) > 0.01;
    };
  }

  Server server_ = Server::kXvfb;
  xtest::HeadlessDisplay display_;
  pid_t game_ = -1;
  std::string window_;
  RgbImage last_;
};

// The banner once on stdout, and on stderr the one line that says the full
// screen is missing and why, and that the game opens in a window: nothing
// from a library, and the game's own line only within it.
void expectTheLauncherSaysWhy(const std::string& out, const std::string& err) {
  EXPECT_EQ(out, gametest::kBanner);
  std::istringstream in(err);
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << "the launcher said nothing";
  EXPECT_EQ(line.rfind("velmora: " + kNoModeLine + " ", 0), 0u) << line;
  EXPECT_NE(line.find("1024x768 mode at 75 Hz"), std::string::npos) << line;
  EXPECT_NE(line.find("window"), std::string::npos) << line;
  std::string rest;
  for (std::string more; std::getline(in, more);) rest += more + "\n";
  EXPECT_EQ(rest, "") << err;
}

TEST_F(Desktop, OnA1920x1080ScreenMakeRunOpensTheGameInAWindow) {
  startServer(Server::kXvfb);
  // The launcher's scratch folder (the game's first words, the pipe that
  // holds back the window's banner) is gone once the game runs.
  std::string scratch = ::testing::TempDir() + "velmora-launcher.XXXXXX";
  ASSERT_NE(mkdtemp(scratch.data()), nullptr);
  startGame(
      {"env", "TMPDIR=" + scratch, VELMORA_SOURCE_DIR "/scripts/run-game.sh", VELMORA_BUILD_DIR});
  playInTheWindow();
  expectTheLauncherSaysWhy(xtest::readFile(outPath()), xtest::readFile(errPath()));
  EXPECT_EQ(rmdir(scratch.c_str()), 0) << "the launcher left files in " << scratch;
}

// Every frame the game keeps, drawn whole beside it too and compared
// (VELMORA_REDRAW=check), through a resize, full screen and back, and the
// free camera turned by the mouse.
TEST_F(Desktop, TheKeptSceneIsTheWholeRedrawThroughAResizeAndFullScreen) {
  startServer(Server::kXvfb);
  startGame({"env", "VELMORA_REDRAW=check", kGame, "--window"});
  playInTheWindow();
  expectKeptFramesAsWhole();
}

// The timeline strip in a window whose extra height over the 4:3 picture is
// odd (1024 x 769: a row above the picture, none below), every kept frame
// checked against a whole redraw: the pointer over the strip shows the turn
// under it, which is gone once the pointer has left the window; a click on
// the strip's last row, the picture's, seeks to the turn under it.
TEST_F(Desktop, TheStripOfAnOddLetterboxTakesItsLastRowAndForgetsAPointerGone) {
  startServer(Server::kXvfb);
  const std::string name = "7eddc1d1E";
  std::string rows;  // a header, then a row a turn
  ASSERT_EQ(xtest::runProgram(
                {VELMORA_BUILD_DIR "/velmora-sim", "--nodes", "120", "--match", name, "--turns"},
                "", &rows, nullptr, 30000),
            0);
  const int turns = static_cast<int>(std::count(rows.begin(), rows.end(), '\n')) - 1;
  ASSERT_GT(turns, 8);
  startGame({"env", "VELMORA_REDRAW=check", kGame, "--window", "--nodes", "120", "--match", name,
             "--turn", std::to_string(turns), "--info"});
  ASSERT_EQ(
      xtest::runOutput("xdotool windowsize " + window_ + " 1024 769 && echo ok", display_.name),
      "ok\n");
  pointerToCentre();
  ASSERT_TRUE(letterboxedIn("odd", 1024, 769));
  const RgbImage away = settled("odd-away");
  const xtest::PixelRect picture = pictureIn(away);
  EXPECT_EQ(picture.y, 1) << "the row above";
  EXPECT_EQ(picture.height, 768);
  const xtest::WindowGeometry g = geometry();
  // A turn's pixel on the strip's middle line in the window, a row below
  // the game's screen's, and where its number shows, above the strip.
  auto onStrip = [&](int turn) {
    const std::pair<int, int> at = gametest::stripPoint(static_cast<double>(turn) / turns);
    return std::pair<int, int>{at.first, at.second + 1};
  };
  auto label = [](const std::pair<int, int>& at) {
    return xtest::PixelRect{at.first - 20, at.second - 30, 40, 30};
  };

  const std::pair<int, int> hovered = onStrip(turns / 4);
  ASSERT_TRUE(xtest::moveMouse(display_.name, g.x + hovered.first, g.y + hovered.second));
  const RgbImage hovering = settled("odd-hovered");
  EXPECT_GT(gametest::newTextPixels(away, hovering, label(hovered)), 10)
      << "no turn under the pointer";
  ASSERT_TRUE(xtest::moveMouse(display_.name, g.x / 2, g.y / 2));
  EXPECT_EQ(xtest::differingFraction(away, settled("odd-pointer-gone"), 0), 0)
      << "the turn stayed shown after the pointer left the window";

  const int target = turns * 3 / 4;
  const std::pair<int, int> middle = onStrip(target);
  ASSERT_TRUE(xtest::moveMouse(display_.name, g.x + middle.first, g.y + picture.y + 767));
  const RgbImage onLastRow = settled("odd-last-row");
  EXPECT_GT(gametest::newTextPixels(away, onLastRow, label(middle)), 10)
      << "no turn under the pointer on the last row";
  ASSERT_TRUE(xtest::click(display_.name, 1));
  pointerToCentre();
  EXPECT_NEAR(gametest::stripMarkerX(settled("odd-clicked"), picture.y), middle.first, 3)
      << "the last row's click did not land on turn " << target << " of " << turns;
  EXPECT_EQ(endWith(true), 0);
  expectKeptFramesAsWhole();
}

TEST_F(Desktop, OnWaylandTheGameSaysTheModeIsMissingAndTheLauncherOpensAWindow) {
  startServer(Server::kWeston);
  // Asked for the full screen alone, the game says no, and the X server lives.
  std::string out;
  std::string err;
  EXPECT_EQ(xtest::runProgram({kGame}, display_.name, &out, &err, 30000), 1);
  EXPECT_NE(out.find(kNoModeLine), std::string::npos) << out;
  EXPECT_EQ(err, "");
  EXPECT_EQ(xtest::runProgram({"xdpyinfo"}, display_.name, nullptr, nullptr, 10000), 0)
      << "the X server did not survive";

  startGame({kLauncher});
  playInTheWindow();
  expectTheLauncherSaysWhy(xtest::readFile(outPath()), xtest::readFile(errPath()));
}

// Where no window can be opened at all, a user who started the game from a
// menu still learns why: a box, besides the line on stderr.
TEST(NoOpenGL, TheGameSaysWhyInABoxAndEndsWithOne) {
  if (!xtest::haveProgram("Xvfb") || !xtest::haveProgram("xdotool")) {
    GTEST_SKIP() << "Xvfb or xdotool is not installed";
  }
  xtest::HeadlessDisplay xvfb;
  ASSERT_TRUE(xtest::startXvfb(&xvfb, 1024, 768, {"-extension", "GLX"}));
  const std::string err = "/tmp/velmora-noglx-" + std::to_string(getpid()) + ".err";
  const pid_t game = xtest::spawnProgram({kLauncher}, xvfb.name, "", err, VELMORA_BUILD_DIR);
  ASSERT_GT(game, 0);
  EXPECT_FALSE(xtest::findWindow("Error", xvfb.name, kStartMs).empty()) << "no box";
  EXPECT_TRUE(xtest::pressKeys(xvfb.name, "Return"));
  int status = 0;
  EXPECT_TRUE(xtest::waitWithin(game, 10000, &status)) << "the box did not close";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(xtest::readFile(err).find("velmora: OpenGL GLX extension not supported"),
            std::string::npos)
      << xtest::readFile(err);
  unlink(err.c_str());
  xtest::stopXvfb(&xvfb);
}

// A second copy started from a menu (no terminal) says in a box that the game
// runs already, and ends when the box is closed; the first plays on.
TEST_F(Desktop, ASecondWindowOfTheGameSaysSoInABox) {
  startServer(Server::kXvfb);
  startGame({kGame, "--window"});
  const std::string err = "/tmp/velmora-second-" + std::to_string(getpid()) + ".err";
  const pid_t second = xtest::spawnProgram({kGame, "--window"}, display_.name, "", err);
  ASSERT_GT(second, 0);
  std::string windows;
  for (int i = 0; i < 100 && windows.find('\n') == windows.rfind('\n'); ++i) {
    xtest::pauseMs(100);
    windows = xtest::runOutput("xdotool search --onlyvisible --name '^Velmora$'", display_.name);
  }
  EXPECT_NE(windows.find('\n'), windows.rfind('\n')) << "no box beside the game: " << windows;
  EXPECT_TRUE(xtest::pressKeys(display_.name, "Return"));  // the box has the keyboard
  int status = 0;
  EXPECT_TRUE(xtest::waitWithin(second, 10000, &status)) << "the box did not close";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(xtest::readFile(err), "velmora: Velmora is already running on this display\n");
  unlink(err.c_str());
  EXPECT_TRUE(xtest::stillRunning(game_));

  // A copy whose trace is a FIFO nobody reads says so, and ends before it
  // claims the display: no box says the game runs already.
  const std::string fifo = "/tmp/velmora-second-" + std::to_string(getpid()) + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string said;
  EXPECT_EQ(
      xtest::runProgram({kGame, "--window", "--trace", fifo}, display_.name, nullptr, &said, 20000),
      1);
  unlink(fifo.c_str());
  EXPECT_EQ(said, "velmora: no program reads the trace \"" + fifo +
                      "\", a FIFO; start its reader first\n");
  EXPECT_TRUE(xtest::stillRunning(game_));
}

// Esc or the window's close button ends the game once; the status is 1 when
// its trace could not be written (a full device), 0 when it was, ended by
// the result of the match left.
TEST_F(Desktop, EscOrTheCloseButtonEndsWithOneWhenTheTraceFailed) {
  startServer(Server::kXvfb);
  const std::string kSaid =
      "velmora: cannot write the trace: No space left on device; the game goes on without it\n";
  const std::string trace = "/tmp/velmora-desktop-" + std::to_string(getpid()) + ".trace";
  struct Run {
    bool escape;
    std::string trace;
    int status;
  };
  for (const Run& run :
       {Run{true, "/dev/full", 1}, Run{false, "/dev/full", 1}, Run{false, trace, 0}}) {
    SCOPED_TRACE((run.escape ? "Esc, trace " : "close button, trace ") + run.trace);
    startGame({kGame, "--window", "--trace", run.trace});
    playATurn();
    EXPECT_EQ(endWith(run.escape), run.status);
    EXPECT_EQ(xtest::readFile(errPath()), run.status == 1 ? kSaid : "");
  }
  const std::string traced = xtest::readFile(trace);
  unlink(trace.c_str());
  EXPECT_EQ(traced.rfind("match 1 ", 0), 0u) << traced;
  EXPECT_NE(traced.find("\nresult 1 winner=none turns=1\n"), std::string::npos) << traced;
}

// The command line is read in order, as velmora-sim's is: --help answers
// whatever follows it, not a bad option before it; an option's value is
// never another option; and nothing, a trace file least of all, is touched
// before the game has its display.
TEST(GameOptions, HelpVersionAndBadOptionsNeedNoDisplayAndTouchNoFile) {
  std::string out;
  std::string err;
  EXPECT_EQ(xtest::runProgram({kGame, "--help", "--nodes", "7"}, "", &out, &err), 0);
  EXPECT_NE(out.find("--window"), std::string::npos) << out;
  EXPECT_EQ(xtest::runProgram({kGame, "--version"}, "", &out, &err), 0);
  EXPECT_EQ(out, "velmora " VELMORA_VERSION "\n");
  EXPECT_EQ(xtest::runProgram({"sh", "-c", "exec \"$0\" --help >/dev/full", kGame}, "", &out, &err),
            1);
  EXPECT_EQ(err, "velmora: cannot write the output: No space left on device\n");
  EXPECT_EQ(xtest::runProgram({kGame, "--windowed", "-display"}, "", &out, &err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "velmora: unknown argument \"--windowed\"; see --help\n");
  EXPECT_EQ(xtest::runProgram({kGame, "--nodes", "7", "--help"}, "", &out, &err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(xtest::runProgram({kGame, "--trace", "--watch"}, "", &out, &err), 2);
  EXPECT_EQ(err,
            "velmora: --trace needs a value: the name of a file to write (not beginning with -)\n");

  const std::string kept = ::testing::TempDir() + "/velmora-kept-" + std::to_string(getpid());
  { std::ofstream(kept) << "an earlier match\n"; }
  EXPECT_EQ(xtest::runProgram({kGame, "--trace", kept}, "", &out, &err), 1);
  EXPECT_NE(err.find("velmora: failed to open display"), std::string::npos) << err;
  EXPECT_EQ(xtest::readFile(kept), "an earlier match\n");
  unlink(kept.c_str());

  // A descriptor that is not open is said before the display is asked for,
  // which would otherwise take its number and get the trace.
  EXPECT_EQ(xtest::runProgram({kGame, "--trace", "/dev/fd/7"}, "", &out, &err), 1);
  EXPECT_EQ(err, "velmora: cannot write the trace to \"/dev/fd/7\": Bad file descriptor\n");
  EXPECT_EQ(
      xtest::runProgram({"sh", "-c", "exec \"$0\" --trace /dev/stdout >&-", kGame}, "", &out, &err),
      1);
  EXPECT_EQ(err, "velmora: cannot write the trace to \"/dev/stdout\": Bad file descriptor\n");

  // A trace to show again that is not its match's is refused before the
  // display is asked for, at its first line that differs.
  std::string trace;
  ASSERT_EQ(xtest::runProgram({std::string(VELMORA_BUILD_DIR) + "/velmora-sim", "--nodes", "120",
                               "--match", "7eddc1d1E", "--trace", "--max-turns", "3"},
                              "", &trace, nullptr),
            0);
  trace.replace(trace.find("\nturn 2 PIRAMIDES"), 18, "\nturn 2 ESFERAS   ");
  { std::ofstream(kept) << trace; }
  EXPECT_EQ(xtest::runProgram({kGame, "--replay", kept}, "", &out, &err), 1);
  EXPECT_EQ(err.rfind("velmora: " + kept + ":5: \"turn 2 ESFERAS", 0), 0u) << err;
  unlink(kept.c_str());
}

}  // namespace
