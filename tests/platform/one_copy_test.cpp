// The claim of a display by one copy of the game, on a private Xvfb, made by
// two claimants at once. Each stops just after its first look at the claim's
// owner until the test lets it go on: the first to look is held there while
// the second is given time to look too, which is how two copies started
// together on a busy machine could both find the display free. Exactly one
// of them may come out holding it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "support/processes.h"
#include "support/x_session.h"

// Last: Xlib's macros (None, Bool, ...) would clash with GoogleTest's names.
#include <X11/Xlib.h>

namespace {

constexpr int kRounds = 3;
// What the second claimant is given to look while the first is held: far
// more than a look takes, unless the server keeps it waiting.
constexpr int kSecondLookMs = 300;
constexpr int kWaitMs = 5000;

class OneCopy : public testing::Test {
 protected:
  void SetUp() override {
    if (!xtest::haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(xtest::startXvfb(&display_)) << "Xvfb did not start";
    watcher_ = XOpenDisplay(display_.name.c_str());
    ASSERT_NE(watcher_, nullptr);
    selection_ = XInternAtom(watcher_, "VELMORA_GAME", False);
  }
  void TearDown() override {
    endClaimants();
    if (watcher_ != nullptr) XCloseDisplay(watcher_);
    xtest::stopXvfb(&display_);
  }

  std::string outPath(int i) const {
    return "/tmp/velmora_claim_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".out";
  }
  std::string said(int i) const { return xtest::readFile(outPath(i)); }

  // Polls the claimant's output until it has said `lines` lines.
  bool waitForLines(int i, int lines, int timeoutMs) {
    for (int waited = 0;; waited += 5) {
      const std::string out = said(i);
      int n = 0;
      for (char c : out) n += c == '\n' ? 1 : 0;
      if (n >= lines) return true;
      if (waited >= timeoutMs) return false;
      xtest::pauseMs(5);
    }
  }

  void goOn(int i) { ASSERT_EQ(kill(claimants_[i], SIGUSR1), 0); }

  // The claimants end as the game may, without a word to the server, which
  // then gives the claim up itself.
  void endClaimants() {
    for (int i = 0; i < 2; ++i) {
      if (claimants_[i] <= 0) continue;
      kill(claimants_[i], SIGKILL);
      xtest::waitWithin(claimants_[i], kWaitMs, nullptr);
      claimants_[i] = -1;
      unlink(outPath(i).c_str());
    }
  }

  bool selectionFree() {
    for (int waited = 0; waited < kWaitMs; waited += 5) {
      if (XGetSelectionOwner(watcher_, selection_) == None) return true;
      xtest::pauseMs(5);
    }
    return false;
  }

  xtest::HeadlessDisplay display_;
  Display* watcher_ = nullptr;
  Atom selection_ = 0;
  pid_t claimants_[2] = {-1, -1};
};

TEST_F(OneCopy, OfTwoCopiesClaimingAtOnceExactlyOneHoldsTheDisplay) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(selectionFree()) << "the claim outlived its holder";
    for (int i = 0; i < 2; ++i) {
      claimants_[i] = xtest::spawnProgram({VELMORA_CLAIM_DISPLAY}, display_.name, outPath(i), "");
      ASSERT_GT(claimants_[i], 0);
    }
    // The first to look is held; the other has begun its claim and is given
    // its time.
    int first = -1;
    for (int waited = 0; first < 0 && waited < kWaitMs; waited += 5) {
      if (waitForLines(0, 2, 0)) first = 0;
      if (waitForLines(1, 2, 0)) first = first < 0 ? 1 : first;
      xtest::pauseMs(5);
    }
    ASSERT_GE(first, 0) << "neither claimant looked: " << said(0) << said(1);
    const int second = 1 - first;
    ASSERT_TRUE(waitForLines(second, 1, kWaitMs)) << "the second claimant did not start";
    waitForLines(second, 2, kSecondLookMs);

    goOn(first);
    ASSERT_TRUE(waitForLines(first, 3, kWaitMs)) << said(first);
    EXPECT_EQ(said(first), "claiming\nsaw it free\nclaimed\n");
    ASSERT_TRUE(waitForLines(second, 2, kWaitMs)) << said(second);
    goOn(second);
    ASSERT_TRUE(waitForLines(second, 3, kWaitMs)) << said(second);
    EXPECT_EQ(said(second), "claiming\nsaw it taken\ntaken\n")
        << "both copies hold the display when the second ends with 'claimed'";
    EXPECT_NE(XGetSelectionOwner(watcher_, selection_), static_cast<Window>(None));
    endClaimants();
  }
}

}  // namespace
