// The end-to-end fixture's server, game process and screenshots.
#include "game/game_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/game_screen.h"
#include "support/processes.h"
#include "support/screenshot.h"
#include "support/x_input.h"

namespace gametest {

using xtest::RgbImage;

const std::string kBanner =
    "\n Velmora\n\n Piramides contra esferas, por turnos, en un tablero al azar.\n"
    " El equipo de Velmora, 2026.\n\n";

namespace {

std::string testName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

std::function<bool(const RgbImage&)> differsFrom(const RgbImage& before) {
  return [&before](const RgbImage& s) { return xtest::differingFraction(before, s, 8) > 0; };
}

void readRedrawCheck(const std::string& err, long long* compared, long long* differed) {
  const std::string said = "VELMORA_REDRAW=check: ";
  const std::size_t at = err.rfind(said);
  ASSERT_NE(at, std::string::npos) << err;
  ASSERT_EQ(std::sscanf(err.c_str() + at + said.size(), "%lld kept frames compared, %lld differed",
                        compared, differed),
            2)
      << err;
}

void GameFixture::SetUp() {
  if (!xtest::haveProgram("xdotool") || !xtest::haveProgram("import")) {
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  }
  std::string why;
  switch (xtest::startXorg(&display_, &why)) {
    case xtest::ServerStart::kStarted:
      break;
    case xtest::ServerStart::kSkipped:
      GTEST_SKIP() << why;
    case xtest::ServerStart::kFailed:
      FAIL() << why;
  }
}

void GameFixture::TearDown() {
  if (game_ > 0) {
    kill(game_, SIGKILL);
    xtest::waitWithin(game_, 5000, nullptr);
  }
  xtest::stopXorg(&display_);
  unlink(outPath().c_str());
  unlink(errPath().c_str());
}

std::string GameFixture::outPath() const {
  return "/tmp/velmora-e2e-" + std::to_string(getpid()) + ".out";
}

std::string GameFixture::errPath() const {
  return "/tmp/velmora-e2e-" + std::to_string(getpid()) + ".err";
}

void GameFixture::startProgram(const std::vector<std::string>& argv, const std::string& dir) {
  game_ = xtest::spawnProgram(argv, display_.name, outPath(), errPath(), dir);
  ASSERT_GT(game_, 0);
}

void GameFixture::waitForEntryScreen() {
  ASSERT_TRUE(waitFor("entry", kStartMs, [](const RgbImage& s) {
    return textPixels(s, entryBand(0)) > 100;
  })) << "no entry screen";
}

RgbImage GameFixture::shot(const std::string& name) {
  RgbImage image;
  std::string why;
  const std::string path = xtest::screenshotPath(testName() + "." + name);
  EXPECT_TRUE(xtest::takeScreenshot(display_.name, path, &image, &why)) << why;
  return image;
}

bool GameFixture::waitFor(const std::string& name, int timeoutMs,
                          const std::function<bool(const RgbImage&)>& seen) {
  // A game whose picture keeps changing is at work, only slowly on a loaded
  // machine (a turn of many frames, each drawn twice in check mode): the
  // wait goes on while the picture changes, up to three times the time
  // given, and ends once it has stood still for that time.
  using Clock = std::chrono::steady_clock;
  const auto given = std::chrono::milliseconds(timeoutMs);
  const auto cap = Clock::now() + 3 * given;
  auto deadline = Clock::now() + given;
  RgbImage previous;
  for (;;) {
    // A shot of a large window can take seconds under load: the last one
    // is begun once the time is up, so that the game has all of it.
    const bool late = Clock::now() >= deadline;
    last_ = shot(name);
    if (last_.width > 0 && seen(last_)) return true;
    if (late) return false;
    if (previous.width > 0 && last_.width == previous.width && last_.height == previous.height &&
        xtest::differingFraction(previous, last_, 8) > 0) {
      deadline = std::min(cap, Clock::now() + given);
    }
    previous = last_;
    xtest::pauseMs(100);
  }
}

void GameFixture::keys(const std::string& k) {
  ASSERT_TRUE(xtest::pressKeys(display_.name, k)) << k;
}

void GameFixture::changeAndSee(const std::string& key, const std::string& name) {
  const RgbImage before = shot(name + "-before");
  keys(key);
  ASSERT_TRUE(waitFor(name, 5000, differsFrom(before))) << key << " changed nothing";
}

// The speed at the prompt's end: the line that says a program thinks takes
// the prompt's place, but has no speed.
bool GameFixture::awaitingEnter(const RgbImage& s) {
  return textPixels(s, promptBand()) > 100 && textPixels(s, speedBand()) > 40;
}

void GameFixture::waitForPrompt(const std::string& name) {
  ASSERT_TRUE(waitFor(name, kTurnMs, [this](const RgbImage& s) { return awaitingEnter(s); }))
      << "no prompt after the turn";
}

void GameFixture::quitWithEscape() {
  EXPECT_EQ(endGame(Ending::kEscape), 0);
  EXPECT_EQ(xtest::readFile(outPath()), kBanner);
}

int GameFixture::endGame(Ending how) {
  if (how == Ending::kEscape) {
    keys("Escape");
  } else {
    const std::string focus = xtest::runOutput("xdotool getwindowfocus", display_.name);
    EXPECT_TRUE(xtest::askToClose(focus.substr(0, focus.find('\n')), display_.name))
        << "no window to ask: " << focus;
  }
  int status = 0;
  const bool ended = xtest::waitWithin(game_, 10000, &status);
  game_ = -1;
  EXPECT_TRUE(ended) << (how == Ending::kEscape ? "Esc" : "the close request")
                     << " did not end the game";
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gametest
