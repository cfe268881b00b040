// The game under a user's hands: the sequences of keys and buttons that once
// left it zooming with no button held, steering the entry screen, showing a
// match from the start-up camera, gliding off the board in the top view,
// hanging in a second copy, or ending with 0 when its trace had failed.
// Real input on the private Xorg, judged by whether the picture changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "game/game_fixture.h"
#include "game/game_screen.h"
#include "support/processes.h"
#include "support/rgb_image.h"
#include "support/x_input.h"

namespace {

using gametest::differsFrom;
using gametest::kStartMs;
using xtest::RgbImage;

class Hands : public gametest::GameFixture {
 protected:
  void startAtEntryScreen() {
    startProgram({VELMORA_GAME_PATH}, VELMORA_GAME_DIR);
    waitForEntryScreen();
  }

  // Moves the pointer up from the centre in steps, as a hand would.
  void dragUp() {
    for (int step = 1; step <= 6; ++step) {
      ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384 - 40 * step));
      xtest::pauseMs(60);
    }
  }

  // Waits for the picture to settle and says whether it equals `expected`.
  bool settlesOn(const std::string& name, const RgbImage& expected) {
    return waitFor(name, 5000, [&](const RgbImage& s) {
      return xtest::differingFraction(expected, s, 8) == 0;
    });
  }

  bool still(const std::string& name, const RgbImage& before) {
    xtest::pauseMs(600);
    return xtest::differingFraction(before, shot(name), 8) == 0;
  }
};

TEST_F(Hands, TheZoomFollowsTheRightButtonThroughAChangeOfView) {
  startAtEntryScreen();
  keys("Return");
  waitForPrompt("top-view");
  const RgbImage top = last_;
  // Held in the top view, released in the free view.
  ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384));
  ASSERT_TRUE(xtest::mouseDown(display_.name, 3));
  keys("3");
  ASSERT_TRUE(waitFor("free-view", 5000, differsFrom(top)));
  ASSERT_TRUE(xtest::mouseUp(display_.name, 3));
  xtest::pauseMs(400);
  const RgbImage released = shot("released");
  dragUp();
  EXPECT_TRUE(still("moved-without-a-button", released)) << "zooms with no button held";

  // Held again, it zooms.
  ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384));
  ASSERT_TRUE(xtest::mouseDown(display_.name, 3));
  xtest::pauseMs(200);
  dragUp();
  ASSERT_TRUE(xtest::mouseUp(display_.name, 3));
  EXPECT_TRUE(waitFor("zoomed", 5000, differsFrom(released))) << "the held button did not zoom";
  quitWithEscape();
}

TEST_F(Hands, TheMouseLeavesTheEntryScreenAlone) {
  startAtEntryScreen();
  keys("Return");
  waitForPrompt("match");
  const RgbImage top = last_;
  keys("3");
  ASSERT_TRUE(waitFor("free-view", 5000, differsFrom(top)));
  keys("F2");
  ASSERT_TRUE(waitFor("entry-again", 5000, [](const RgbImage& s) {
    return gametest::textPixels(s, gametest::entryBand(0)) > 100;
  }));
  const RgbImage entry = last_;
  for (int button : {3, 1}) {
    ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384));
    ASSERT_TRUE(xtest::mouseDown(display_.name, button));
    dragUp();
    ASSERT_TRUE(xtest::mouseUp(display_.name, button));
    EXPECT_TRUE(still("after-a-drag", entry)) << "button " << button << " changed the entry screen";
  }
  quitWithEscape();
}

TEST_F(Hands, F1OnTheFirstEntryScreenShowsTheMatchAsEnterDoes) {
  startAtEntryScreen();
  keys("F1");
  waitForPrompt("match");
  // From above, a 12 x 10 board fills the middle and both home corners carry
  // their disks where Enter's view puts them; the start-up camera shows a
  // close-up of one corner instead.
  for (const xtest::PixelRect corner :
       {xtest::PixelRect{138, 76, 24, 24}, xtest::PixelRect{860, 668, 24, 24}}) {
    const xtest::MeanColour disk = xtest::meanColour(last_, corner);
    EXPECT_GT(disk.r + disk.g + disk.b, 3 * 60.0) << corner.x;
  }
  const xtest::MeanColour wall = xtest::meanColour(last_, {45, 300, 50, 150});
  EXPECT_GT(wall.r, wall.b + 10);
  quitWithEscape();
}

TEST_F(Hands, AnArrowHeldIntoTheTopViewDoesNotGlideIt) {
  startAtEntryScreen();
  keys("Return");
  waitForPrompt("top-view");
  const RgbImage top = last_;
  keys("3");
  ASSERT_TRUE(waitFor("free-view", 5000, differsFrom(top)));
  ASSERT_TRUE(xtest::keyDown(display_.name, "Up"));
  xtest::pauseMs(500);
  keys("1");
  xtest::pauseMs(2000);  // still held
  EXPECT_TRUE(settlesOn("top-while-held", top)) << "the top view glides";
  ASSERT_TRUE(xtest::keyUp(display_.name, "Up"));
  EXPECT_TRUE(still("top-after-release", top));
  quitWithEscape();
}

// Its trace too: a second copy told to write the first one's leaves it whole;
// one told to write a FIFO that no program reads says so before it looks
// for the display at all.
TEST_F(Hands, ASecondCopySaysTheDisplayIsTakenAndLeavesTheFirstAlone) {
  const std::string trace = "/tmp/velmora-hands-" + std::to_string(getpid()) + ".trace";
  startProgram({VELMORA_GAME_PATH, "--trace", trace}, VELMORA_GAME_DIR);
  waitForEntryScreen();
  keys("Return");
  waitForPrompt("first-turn");
  const RgbImage first = last_;
  const std::string traced = xtest::readFile(trace);
  ASSERT_NE(traced.find("\nturn 1 "), std::string::npos) << traced;
  std::string out;
  std::string err;
  EXPECT_EQ(
      xtest::runProgram({VELMORA_GAME_PATH, "--trace", trace}, display_.name, &out, &err, 20000), 1)
      << "the second copy did not end by itself";
  EXPECT_EQ(err, "velmora: Velmora is already running on this display\n");
  EXPECT_EQ(xtest::readFile(trace), traced);
  const std::string fifo = trace + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(
      xtest::runProgram({VELMORA_GAME_PATH, "--trace", fifo}, display_.name, &out, &err, 20000), 1)
      << "the copy with a FIFO nobody reads did not end by itself";
  unlink(fifo.c_str());
  EXPECT_EQ(err, "velmora: no program reads the trace \"" + fifo +
                     "\", a FIFO; start its reader first\n");
  EXPECT_TRUE(still("first-untouched", first));
  keys("plus");
  EXPECT_TRUE(waitFor("first-answers", 5000, differsFrom(first)));
  quitWithEscape();
  EXPECT_EQ(xtest::readFile(trace).rfind(traced, 0), 0u) << "the first copy's trace was cut";
  unlink(trace.c_str());
}

// Whatever ends the game, Esc or a request to close its window, the quit
// runs once and the status tells whether the trace was written whole: 1
// after a write that failed (a full device), 0 with the trace ended by the
// result of the match left.
TEST_F(Hands, EscOrACloseRequestEndsWithOneWhenTheTraceFailed) {
  const std::string kSaid =
      "velmora: cannot write the trace: No space left on device; the game goes on without it\n";
  const std::string trace = "/tmp/velmora-hands-" + std::to_string(getpid()) + ".trace";
  struct Run {
    Ending ending;
    std::string trace;
    int status;
  };
  for (const Run& run :
       {Run{Ending::kEscape, "/dev/full", 1}, Run{Ending::kCloseRequest, "/dev/full", 1},
        Run{Ending::kCloseRequest, trace, 0}}) {
    const bool escape = run.ending == Ending::kEscape;
    SCOPED_TRACE((escape ? "Esc, trace " : "close request, trace ") + run.trace);
    startProgram({VELMORA_GAME_PATH, "--trace", run.trace}, VELMORA_GAME_DIR);
    waitForEntryScreen();
    keys("Return");
    waitForPrompt(escape ? "escape" : "close");
    EXPECT_EQ(endGame(run.ending), run.status);
    EXPECT_EQ(xtest::readFile(outPath()), gametest::kBanner);
    EXPECT_EQ(xtest::readFile(errPath()), run.status == 1 ? kSaid : "");
  }
  const std::string traced = xtest::readFile(trace);
  unlink(trace.c_str());
  EXPECT_EQ(traced.rfind("match 1 ", 0), 0u) << traced;
  EXPECT_NE(traced.find("\nresult 1 winner=none turns=1\n"), std::string::npos) << traced;
}

}  // namespace
