// velmora-record draws a moment of a match with the very OpenGL calls the
// game makes for it: the frame of the end of a turn, traced with apitrace in
// the recorder (EGL, no display) and in the game on the private Xorg (GLX),
// is the same list of calls, once the window system's own are left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "support/processes.h"

namespace {

// The calls of a traced program, one a line, without call numbers and
// with addresses, which differ from run to run, blanked.
std::vector<std::string> callsOf(const std::string& trace) {
  std::string dump;
  xtest::runProgram(
      {"apitrace", "dump", "--call-nos=no", "--thread-ids=no", "--color=never", trace}, "", &dump,
      nullptr, 60000);
  std::vector<std::string> calls;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 1)) {
      std::size_t end = at + 2;
      while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
      line.replace(at, end - at, "ADDRESS");
    }
    calls.push_back(line);
  }
  return calls;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The calls of a frame: from the clear that opens it (the only one that
// clears to opaque black) up to the call that ends it, the window system's
// own left out (GLX and EGL, the swap's flush, and the recorder's
// framebuffers and read-back).
std::vector<std::string> frameEndingAt(const std::vector<std::string>& calls, std::size_t end) {
  std::size_t start = end;
  while (start > 0 &&
         !startsWith(calls[start], "glClearColor(red = 0, green = 0, blue = 0, alpha = 1)")) {
    --start;
  }
  std::vector<std::string> frame;
  for (std::size_t i = start; i < end; ++i) {
    const std::string& call = calls[i];
    if (startsWith(call, "glX") || startsWith(call, "egl") || startsWith(call, "glReadPixels") ||
        startsWith(call, "glBindFramebuffer")) {
      continue;
    }
    frame.push_back(call);
  }
  // Both swaps flush first: freeglut's, and the recorder's before its read-back.
  if (!frame.empty() && frame.back() == "glFlush()") frame.pop_back();
  return frame;
}

// The last call whose name starts with `name`.
std::size_t lastCall(const std::vector<std::string>& calls, const char* name) {
  for (std::size_t i = calls.size(); i > 0; --i) {
    if (startsWith(calls[i - 1], name)) return i - 1;
  }
  return 0;
}

using CallStream = gametest::GameFixture;

TEST_F(CallStream, ARecordedFrameIsTheGamesFrameOfTheSameMoment) {
  if (!xtest::haveProgram("apitrace")) GTEST_SKIP() << "apitrace is not installed";
  const std::string stem = "/tmp/velmora-calls-" + std::to_string(getpid());
  const std::vector<std::string> match = {"--nodes", "120", "--match", "00000005P"};

  // The whole redraw, the reference both draw alike; a kept scene's calls
  // depend on the frames before, and on where it is shown.
  std::vector<std::string> recorder = {
      "env",   "-u",  "DISPLAY", "VELMORA_REDRAW=full",  "apitrace",         "trace",
      "--api", "egl", "-o",      stem + "-record.trace", VELMORA_RECORD_PATH};
  recorder.insert(recorder.end(), match.begin(), match.end());
  for (const char* arg : {"--from-turn", "6", "-o"}) recorder.push_back(arg);
  recorder.push_back(stem + ".png");
  std::string err;
  ASSERT_EQ(xtest::runProgram(recorder, "", nullptr, &err, 60000), 0) << err;

  std::vector<std::string> game = {"env", "VELMORA_REDRAW=full", "apitrace",       "trace",
                                   "-o",  stem + "-game.trace",  VELMORA_GAME_PATH};
  game.insert(game.end(), match.begin(), match.end());
  game.push_back("--turn");
  game.push_back("6");
  startProgram(game, VELMORA_GAME_DIR);
  waitForPrompt("turn-6");
  xtest::pauseMs(500);  // a few frames of the moment, all alike
  quitWithEscape();

  const std::vector<std::string> recorded = callsOf(stem + "-record.trace");
  const std::vector<std::string> played = callsOf(stem + "-game.trace");
  const std::vector<std::string> frame =
      frameEndingAt(recorded, lastCall(recorded, "glReadPixels"));
  const std::vector<std::string> gameFrame =
      frameEndingAt(played, lastCall(played, "glXSwapBuffers"));
  ASSERT_GT(frame.size(), 500u) << "no frame found in the recorder's calls";
  EXPECT_EQ(frame.size(), gameFrame.size())
      << "the game's last: " << gameFrame.back() << "; the recorder's last: " << frame.back();
  for (std::size_t i = 0; i < std::min(frame.size(), gameFrame.size()); ++i) {
    ASSERT_EQ(frame[i], gameFrame[i]) << "call " << i << " of the frame";
  }
  for (const char* suffix : {"-record.trace", "-game.trace", ".png"}) {
    unlink((stem + suffix).c_str());
  }
}

}  // namespace
