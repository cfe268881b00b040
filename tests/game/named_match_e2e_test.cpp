// A named match in the real game: taken from a later row of velmora-sim's
// CSV, played on the private Xorg at speed 16 with a real Enter after every
// turn, its --trace file must be, byte for byte, what velmora-sim --match
// prints for it, wherever a shell points the trace; and the seek keys land
// on the turns velmora-sim plays; and so does a match against a program of
// the user's, played live. (The roles' colours at each piece's node are
// velmora-record's test, which needs no X server.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_screen.h"
#include "support/processes.h"
#include "support/rgb_image.h"
#include "support/x_input.h"

namespace {

using xtest::linesOf;
using xtest::RgbImage;

std::vector<std::string> fieldsOf(const std::string& line, char separator) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string sim(const std::string& arguments) {
  return xtest::runOutput(std::string(VELMORA_SIM_PATH) + " " + arguments, "");
}

// The shortest decided match among the rows after the first of a seeded CSV
// run: its name carries all a match needs only if it holds after a match.
std::string shortMatchName(int nodes, int seed) {
  const std::vector<std::string> rows = linesOf(sim("--csv --nodes " + std::to_string(nodes) +
                                                    " --matches 6 --seed " + std::to_string(seed)));
  std::string name;
  long long fewest = 0;
  for (std::size_t i = 2; i < rows.size(); ++i) {  // rows[0] is the header
    const std::vector<std::string> f = fieldsOf(rows[i], ',');
    const long long turns = std::atoll(f[9].c_str());
    if (f[8] != "undecided" && (name.empty() || turns < fewest)) {
      name = f.back();
      fewest = turns;
    }
  }
  return name;
}

class NamedMatch : public gametest::GameFixture {
 protected:
  std::string tracePath() const {
    return "/tmp/velmora-named-" + std::to_string(getpid()) + ".trace";
  }

  void TearDown() override {
    GameFixture::TearDown();
    unlink(tracePath().c_str());
  }

  // Plays the named match from the entry screen to its result, a real Enter
  // after every turn; `onTurn` sees each turn's screen and the trace so far.
  void playToTheEnd(const std::function<void(int turn, const std::string& trace)>& onTurn) {
    keys("Return");
    for (int turns = 0;;) {
      std::string trace;
      int seen = turns;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (seen == turns && std::chrono::steady_clock::now() < deadline) {
        xtest::pauseMs(100);
        trace = xtest::readFile(tracePath());
        seen = turnsIn(trace);
      }
      ASSERT_GT(seen, turns) << "no turn ended within a minute after turn " << turns;
      turns = seen;
      if (trace.find("\nresult ") != std::string::npos) return;
      onTurn(turns, trace);
      keys("Return");
    }
  }

  static int turnsIn(const std::string& trace) {
    int turns = 0;
    for (const std::string& line : linesOf(trace)) turns += line.rfind("turn ", 0) == 0;
    return turns;
  }

  void playAndCompare(int nodes, int seed,
                      const std::function<void(int, const std::string&)>& onTurn) {
    const std::string name = shortMatchName(nodes, seed);
    ASSERT_FALSE(name.empty());
    startProgram({VELMORA_GAME_PATH, "--nodes", std::to_string(nodes), "--match", name, "--speed",
                  "16", "--trace", tracePath()},
                 VELMORA_GAME_DIR);
    waitForEntryScreen();
    playToTheEnd(onTurn);
    quitWithEscape();
    std::string expected =
        sim("--nodes " + std::to_string(nodes) + " --match " + name + " --speed 16 --trace");
    expected.erase(expected.rfind("summary "));
    const std::string played = xtest::readFile(tracePath());
    EXPECT_EQ(played, expected) << name;
    std::printf("match %s at %d nodes: %d turns, %zu bytes, equal: %s\n", name.c_str(), nodes,
                turnsIn(played), played.size(), played == expected ? "yes" : "no");
  }
};

TEST_F(NamedMatch, At120NodesItPlaysAsTheSimulatorSays) {
  playAndCompare(120, 5, [](int, const std::string&) {});
}

// With --watch nobody presses a key: the first entry screen gives way to a
// match, turns follow one another, and a win is followed by a new match. The
// match is watched twice to its win: in the orbit, then in the free view,
// glided about by arrow keys held in turn; every frame checked against a
// whole redraw drawn beside it (VELMORA_REDRAW=check). In motion all the
// while, the holds between turns too, the frames are the whole redraw's.
TEST_F(NamedMatch, WatchPlaysOnUnattendedInTheOrbitAndGliding) {
  const std::string name = shortMatchName(120, 5);
  const char* const arrows[] = {"Up", "Left", "Down", "Right"};
  for (const bool gliding : {false, true}) {
    SCOPED_TRACE(gliding ? "gliding" : "in the orbit");
    unlink(tracePath().c_str());
    startProgram({"env", "VELMORA_REDRAW=check", VELMORA_GAME_PATH, "--watch", "--match", name,
                  "--speed", "16", "--trace", tracePath()},
                 VELMORA_GAME_DIR);
    waitForEntryScreen();
    std::string trace;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // Reads the trace, doing `meanwhile` between looks, until it holds `what`.
    const auto until = [&](const std::string& what, const std::function<void()>& meanwhile) {
      while (trace.find(what) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        meanwhile();
        trace = xtest::readFile(tracePath());
      }
      return trace.find(what) != std::string::npos;
    };
    int leg = 0;
    const std::function<void()> wait = [] { xtest::pauseMs(500); };
    const std::function<void()> glide = [&] {
      const char* arrow = arrows[leg++ % 4];
      ASSERT_TRUE(xtest::keyDown(display_.name, arrow));
      xtest::pauseMs(700);
      ASSERT_TRUE(xtest::keyUp(display_.name, arrow));
      xtest::pauseMs(300);
    };
    ASSERT_TRUE(until("match 1 ", wait)) << "no match set up";
    keys(gliding ? "3" : "4");
    ASSERT_TRUE(until("\nmatch 2 ", gliding ? glide : wait)) << "no second match:\n" << trace;
    const std::string first = trace.substr(0, trace.find("\nmatch 2 ") + 1);
    EXPECT_GT(turnsIn(first), 5);
    // The first match was played to its win, not left.
    EXPECT_NE(first.find("\nresult 1 winner="), std::string::npos) << first;
    EXPECT_EQ(first.find("winner=none"), std::string::npos) << first;
    if (gliding) {
      EXPECT_GT(leg, 4) << "glided too little";
    }
    quitWithEscape();
    long long compared = 0, differed = -1;
    const std::string err = xtest::readFile(errPath());
    gametest::readRedrawCheck(err, &compared, &differed);
    EXPECT_EQ(differed, 0) << err;  // which frames, and in how many pixels
    EXPECT_GT(compared, 300);
    std::printf("%s: frames in motion compared with a whole redraw: %lld\n",
                gliding ? "gliding" : "orbit", compared);
  }
}

// Any turn at a key, with real keys: the end of turn 4 reached by PageDown,
// tapped four times in quick succession, is, pixel for pixel, the one
// reached by Enter; PageDown held for the keyboard's auto-repeat seeks one
// turn; at every stop of PageDown, PageUp, Home and End the trace is
// velmora-sim's up to the furthest turn reached; and after End, Enter sets
// up the match velmora-sim plays next.
// The info line shows from the start with --info, and Tab hides it; Tab
// shows it again with the timeline strip, where a click seeks, zoomed in or
// not.
TEST_F(NamedMatch, SeeksLandOnTheTurnsTheSimulatorPlays) {
  const std::vector<std::string> rows =
      linesOf(sim("--csv --nodes 120 --matches 3 --seed 5"));  // the header, then a row a match
  const std::string name = fieldsOf(rows[2], ',').back();
  const std::string next =
      fieldsOf(linesOf(sim("--csv --nodes 120 --matches 2 --match " + name))[2], ',').back();
  const std::string expected = sim("--nodes 120 --match " + name + " --speed 16 --trace");
  const std::vector<std::string> simulated =
      linesOf(expected.substr(0, expected.rfind("summary ")));
  // The set-up line, then three lines a turn; the result last.
  auto upTo = [&simulated](std::size_t turns, bool result = false) {
    std::string text;
    for (std::size_t i = 0; i < 1 + 3 * turns; ++i) text += simulated[i] + "\n";
    return result ? text + simulated.back() + "\n" : text;
  };
  auto traceBecomes = [this](const std::string& text) {
    std::string trace;
    for (int i = 0; i < 100 && trace != text; ++i) {
      xtest::pauseMs(100);
      trace = xtest::readFile(tracePath());
    }
    return trace == text;
  };
  auto settled = [this](const std::string& shotName) {
    RgbImage before = shot(shotName);
    for (int i = 0; i < 20; ++i) {
      xtest::pauseMs(200);
      const RgbImage now = shot(shotName);
      if (xtest::differingFraction(before, now, 0) == 0) return now;
      before = now;
    }
    ADD_FAILURE() << "the picture did not settle: " << shotName;
    return before;
  };

  startProgram({VELMORA_GAME_PATH, "--nodes", "120", "--match", name, "--speed", "16", "--info",
                "--trace", tracePath()},
               VELMORA_GAME_DIR);
  waitForEntryScreen();
  EXPECT_GT(gametest::textPixels(last_, gametest::infoBand()), 50) << "no info line on entry";
  for (std::size_t turn = 1; turn <= 4; ++turn) {
    keys("Return");
    ASSERT_TRUE(traceBecomes(upTo(turn))) << "turn " << turn;
  }
  const RgbImage played = settled("turn-4-played");
  EXPECT_GT(gametest::textPixels(played, gametest::infoBand()), 50) << "no info line";

  keys("Home");
  keys("Next Next Next Next");
  const RgbImage sought = settled("turn-4-sought");
  EXPECT_EQ(xtest::differingFraction(played, sought, 0), 0) << "turn 4 sought is not turn 4 played";
  EXPECT_EQ(xtest::readFile(tracePath()), upTo(4));

  ASSERT_TRUE(xtest::keyDown(display_.name, "Next"));
  xtest::pauseMs(1500);  // the server repeats a key held for 660 ms, 25 times a second
  ASSERT_TRUE(xtest::keyUp(display_.name, "Next"));
  ASSERT_TRUE(traceBecomes(upTo(5))) << "PageDown held to turn 5";
  settled("turn-5-held");
  EXPECT_EQ(xtest::readFile(tracePath()), upTo(5)) << "a held PageDown went on seeking";
  for (std::size_t turn = 6; turn <= 7; ++turn) {
    keys("Next");
    ASSERT_TRUE(traceBecomes(upTo(turn))) << "PageDown to turn " << turn;
  }
  keys("Prior");
  keys("Home");
  const RgbImage home = settled("home");
  EXPECT_NE(xtest::differingFraction(home, sought, 8), 0) << "Home did not go back";
  EXPECT_EQ(xtest::readFile(tracePath()), upTo(7)) << "a seek back wrote";
  const int blueShown = gametest::roleColouredPixels(home, gametest::stripBand(), 2);
  keys("Tab");
  EXPECT_TRUE(waitFor("info-hidden", 5000, [blueShown](const RgbImage& s) {
    return gametest::textPixels(s, gametest::infoBand()) == 0 &&
           gametest::roleColouredPixels(s, gametest::stripBand(), 2) + 200 < blueShown;
  })) << "Tab did not hide the info line and the strip";

  keys("End");
  const std::size_t turns = (simulated.size() - 2) / 3;
  ASSERT_TRUE(traceBecomes(upTo(turns, true))) << "End";
  const RgbImage won = settled("end");
  EXPECT_GT(gametest::textPixels(won, gametest::finalBand()), 50) << "no FINAL";

  // Tab shows the timeline strip with the info line. The pointer over it
  // shows the turn under it; a click a quarter along it lands on that turn,
  // as Home and PageDown reach it, and writes nothing.
  const int blueHidden = gametest::roleColouredPixels(won, gametest::stripBand(), 2);
  keys("Tab");
  ASSERT_TRUE(waitFor("strip-shown", 5000, [blueHidden](const RgbImage& s) {
    return gametest::roleColouredPixels(s, gametest::stripBand(), 2) > blueHidden + 200;
  })) << "Tab did not show the strip";
  const RgbImage away = settled("strip-shown");
  const std::size_t quarter = turns / 4;
  const std::pair<int, int> at = gametest::stripPoint(static_cast<double>(quarter) / turns);
  ASSERT_TRUE(xtest::moveMouse(display_.name, at.first, at.second));
  const RgbImage hovering = settled("strip-hovered");
  const xtest::PixelRect label{at.first - 20, at.second - 30, 40, 30};
  EXPECT_GT(gametest::newTextPixels(away, hovering, label), 10)
      << "no turn shown under the pointer";
  ASSERT_TRUE(xtest::click(display_.name, 1));
  EXPECT_TRUE(waitFor("strip-clicked", 5000, gametest::differsFrom(hovering))) << "no seek";
  ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 300));
  const RgbImage clicked = settled("strip-clicked");
  EXPECT_EQ(xtest::readFile(tracePath()), upTo(turns, true)) << "a click wrote";
  keys("Home");
  for (std::size_t turn = 1; turn <= quarter; ++turn) keys("Next");
  const RgbImage paged = settled("strip-paged");
  EXPECT_EQ(xtest::differingFraction(clicked, paged, 0), 0)
      << "the click did not land on turn " << quarter << " of " << turns;
  // In the free view the left button held turns the camera as the mouse
  // moves; pressed on the strip it only seeks (here to the turn shown).
  keys("3");
  const RgbImage free = settled("strip-free");
  ASSERT_TRUE(xtest::moveMouse(display_.name, at.first, at.second));
  ASSERT_TRUE(xtest::mouseDown(display_.name, 1));
  xtest::pauseMs(200);
  for (int step = 1; step <= 5; ++step) {
    ASSERT_TRUE(xtest::moveMouse(display_.name, at.first + 20 * step, at.second - 60 * step));
    xtest::pauseMs(60);
  }
  ASSERT_TRUE(xtest::mouseUp(display_.name, 1));
  EXPECT_EQ(xtest::differingFraction(free, settled("strip-free-clicked"), 0), 0)
      << "the click on the strip turned the camera";
  // Zoomed in (the right button held, the mouse moved up), the strip stays
  // whole where it was, and a click three quarters along it seeks there.
  const int blueFree = gametest::roleColouredPixels(free, gametest::stripBand(), 2);
  ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384));
  ASSERT_TRUE(xtest::mouseDown(display_.name, 3));
  xtest::pauseMs(200);
  for (int step = 1; step <= 6; ++step) {
    ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 384 - 40 * step));
    xtest::pauseMs(60);
  }
  ASSERT_TRUE(xtest::mouseUp(display_.name, 3));
  const RgbImage zoomed = settled("strip-zoomed");
  EXPECT_GT(xtest::differingFraction(free, zoomed, 8), 0.1) << "no zoom";
  const int blueZoomed = gametest::roleColouredPixels(zoomed, gametest::stripBand(), 2);
  EXPECT_NEAR(blueZoomed, blueFree, blueFree / 10) << "the strip moved with the zoom";
  EXPECT_NEAR(gametest::stripMarkerX(zoomed), at.first, 3) << "no marker at turn " << quarter;
  const std::size_t threeQuarters = turns * 3 / 4;
  const std::pair<int, int> late = gametest::stripPoint(static_cast<double>(threeQuarters) / turns);
  ASSERT_TRUE(xtest::moveMouse(display_.name, late.first, late.second));
  ASSERT_TRUE(xtest::click(display_.name, 1));
  ASSERT_TRUE(xtest::moveMouse(display_.name, 512, 300));
  EXPECT_NEAR(gametest::stripMarkerX(settled("strip-zoomed-clicked")), late.first, 3)
      << "the click after the zoom did not land on turn " << threeQuarters << " of " << turns;
  keys("End");
  settled("end-again");
  keys("Return");
  const std::string sequel = upTo((simulated.size() - 2) / 3, true) + "match 2 ";
  for (int i = 0; i < 100 && xtest::readFile(tracePath()).rfind(sequel, 0) != 0; ++i) {
    xtest::pauseMs(100);
  }
  const std::string after = xtest::readFile(tracePath());
  ASSERT_EQ(after.rfind(sequel, 0), 0u) << "no second match after End and Enter";
  EXPECT_NE(after.find("name=" + next + "\n", sequel.size()), std::string::npos)
      << "not the simulator's next match " << next << ": " << after.substr(sequel.size());
  quitWithEscape();
}

TEST_F(NamedMatch, At510NodesItPlaysAsTheSimulatorSays) {
  playAndCompare(510, 5, [](int, const std::string&) {});
}

// The trace where a user points it from a shell: standard output appended to
// a log (>>), a process substitution >(...), a FIFO a program reads, and one
// whose reader goes away early.
// Each run opens the named match at the end of turn 3 and is left with Esc;
// each gets velmora-sim's lines for those turns and the result of a match
// left, and the log keeps its earlier line and the banner.
TEST_F(NamedMatch, TheTraceGoesWhereTheShellPointsIt) {
  const std::string name = shortMatchName(120, 5);
  const std::vector<std::string> simulated =
      linesOf(sim("--nodes 120 --match " + name + " --trace"));
  std::string expected;
  for (std::size_t i = 0; i < 1 + 3 * 3; ++i) expected += simulated[i] + "\n";
  expected += "result 1 winner=none turns=3\n";
  const std::string game =
      std::string(VELMORA_GAME_PATH) + " --nodes 120 --match " + name + " --turn 3";
  const std::string log = tracePath() + ".log";
  const std::string kept = tracePath() + ".kept";
  auto playThrough = [&](const std::string& shell, const std::string& command) {
    SCOPED_TRACE(command);
    startProgram({shell, "-c", "exec " + command}, VELMORA_GAME_DIR);
    waitForPrompt("turn-3");
    EXPECT_EQ(endGame(Ending::kEscape), 0);
    EXPECT_EQ(xtest::readFile(errPath()), "");
  };
  // Waits for a reader of the trace to end and write what it kept.
  auto keptBecomes = [&kept](const std::string& text) {
    for (int i = 0; i < 50 && xtest::readFile(kept) != text; ++i) xtest::pauseMs(100);
    return xtest::readFile(kept);
  };

  xtest::runOutput("printf 'an earlier line\\n' >" + log, "");
  playThrough("sh", game + " --trace /dev/stdout >>" + log);
  EXPECT_EQ(xtest::readFile(log), "an earlier line\n" + gametest::kBanner + expected);

  playThrough("bash", game + " --trace >(grep -v '^[PE] ' >" + kept + ")");
  std::string turnsOnly;
  for (const std::string& line : linesOf(expected)) {
    if (line[0] != 'P' && line[0] != 'E') turnsOnly += line + "\n";
  }
  EXPECT_EQ(keptBecomes(turnsOnly), turnsOnly);

  const std::string fifo = tracePath() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t reader = xtest::spawnProgram({"cat", fifo}, "", kept, "");
  ASSERT_GT(reader, 0);
  playThrough("sh", game + " --trace " + fifo);
  EXPECT_TRUE(xtest::waitWithin(reader, 5000, nullptr)) << "the reader got no end of the trace";
  EXPECT_EQ(xtest::readFile(kept), expected);

  // A reader that has read enough and gone: the next line fails, which is
  // said, and the game plays on without its trace, ending with 1.
  const pid_t head = xtest::spawnProgram({"head", "-c", "300", fifo}, "", kept, "");
  ASSERT_GT(head, 0);
  startProgram({"sh", "-c", "exec " + game + " --trace " + fifo}, VELMORA_GAME_DIR);
  waitForPrompt("turn-3");
  EXPECT_TRUE(xtest::waitWithin(head, 10000, nullptr)) << "head did not end";
  keys("Next");  // turn 4's lines, written to no reader
  for (int i = 0; i < 100 && xtest::readFile(errPath()).empty(); ++i) xtest::pauseMs(100);
  waitForPrompt("turn-4");
  EXPECT_EQ(endGame(Ending::kEscape), 1);
  EXPECT_EQ(xtest::readFile(errPath()),
            "velmora: cannot write the trace: Broken pipe; the game goes on without it\n");
  EXPECT_EQ(xtest::readFile(kept), expected.substr(0, 300));
  for (const std::string& path : {log, kept, fifo}) unlink(path.c_str());
}

// A side played by a program that thinks eight seconds a turn: the frames
// keep coming while it thinks (the frame probe counts them each second),
// the screen says whose program thinks, the seek keys go back and forth over
// the turns it has played without asking it again, and the trace is the one
// velmora-sim writes for the match with the same program. Esc while it
// thinks ends the game at once, and the program with it.
TEST_F(NamedMatch, AgainstAProgramItPlaysLiveAsTheSimulatorSays) {
  const std::string wanderer = "python3 " + std::string(VELMORA_TEST_ARMIES) + "/wanderer.py";
  const std::string name = "00000a11E";  // the Esferas, the program, open it
  const std::string dir = ::testing::TempDir();
  const auto thinking = [](const RgbImage& s) {
    return gametest::textPixels(s, gametest::thinkingBand()) > 100 &&
           gametest::textPixels(s, gametest::speedBand()) < 10;
  };
  startProgram({"env", "LD_PRELOAD=" + std::string(VELMORA_GAME_DIR) + "/libvelmora_frame_probe.so",
                "VELMORA_TEST_DELAY=8", "VELMORA_TEST_DIR=" + dir, VELMORA_GAME_PATH, "--nodes",
                "120", "--match", name, "--speed", "16", "--turn-time", "20000", "--esferas",
                wanderer, "--trace", tracePath()},
               VELMORA_GAME_DIR);
  waitForEntryScreen();
  keys("Return");
  ASSERT_TRUE(waitFor("thinking", gametest::kTurnMs, thinking))
      << "no word of the program's thinking";
  waitForPrompt("turn-1");
  keys("Return");
  waitForPrompt("turn-2");
  // Back to the set-up and forth again: the turns played, the program not
  // asked again (its third turn is being thought over meanwhile).
  keys("Prior Prior Next Next");
  waitForPrompt("back-and-forth");
  keys("Return");
  ASSERT_TRUE(waitFor("thinking-again", 5000, thinking));
  const auto pressed = std::chrono::steady_clock::now();
  keys("Escape");
  int status = -1;
  ASSERT_TRUE(xtest::waitWithin(game_, 5000, &status));
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - pressed)
                           .count();
  game_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(ms, 2000) << "Esc took " << ms << " ms";
  const int group = std::atoi(xtest::readFile(dir + "/wanderer.group").c_str());
  ASSERT_GT(group, 0);
  EXPECT_NE(kill(-group, 0), 0) << "the program outlived the game";

  // Frames every second, the program thinking or not.
  double slowest = 1e9;
  int seconds = 0;
  for (const std::string& line : linesOf(xtest::readFile(errPath()))) {
    if (line.rfind("probe: ", 0) != 0 || line.find("frames/s") == std::string::npos) continue;
    slowest = std::min(slowest, std::atof(line.c_str() + 7));
    ++seconds;
  }
  EXPECT_GT(seconds, 8);
  EXPECT_GT(slowest, 5) << "a second with almost no frame: the game waited for the program";

  std::string expected;
  int turns = 0;
  for (const std::string& line :
       linesOf(sim("--nodes 120 --match " + name + " --trace --esferas '" + wanderer + "'"))) {
    if (line.rfind("moves 3 ", 0) == 0 || (line.rfind("turn ", 0) == 0 && ++turns > 2)) break;
    expected += line + "\n";
  }
  expected += "result 1 winner=none turns=2\n";
  EXPECT_EQ(xtest::readFile(tracePath()), expected);

  // That trace shown again, no program run: the game's own trace of it is
  // the same, as far as it goes.
  const std::string again = tracePath() + ".again";
  startProgram({VELMORA_GAME_PATH, "--replay", tracePath(), "--speed", "16", "--trace", again},
               VELMORA_GAME_DIR);
  waitForPrompt("replayed");
  keys("End");
  waitForPrompt("replayed-end");
  // Past its last turn the trace has nothing: the screen says so where the
  // program's thinking was said.
  keys("Return");
  ASSERT_TRUE(waitFor("replay-over", 5000, thinking)) << "no word of the trace's end";
  quitWithEscape();
  EXPECT_EQ(xtest::readFile(again), expected);
  unlink(again.c_str());
}

// A program's drawings over the board, in the game: opened at the end of
// the program's first turn, its magenta ring and cyan arrow show, and its
// note's blue panel; D hides them all, with the kept scene redrawn where
// they were, and D shows them again.
TEST_F(NamedMatch, DShowsAndHidesWhatAProgramDrew) {
  const std::string painter =
      "python3 " + std::string(VELMORA_TEST_ARMIES) + "/painter.py 0 0 fixed";
  startProgram({VELMORA_GAME_PATH, "--nodes", "120", "--match", "7eddc1d1E", "--turn", "1",
                "--esferas", painter},
               VELMORA_GAME_DIR);
  const auto count = [](const RgbImage& s, xtest::Rgb want) {
    return xtest::countPixels(s, {0, 0, s.width, s.height},
                              [want](xtest::Rgb c) { return xtest::nearColour(c, want, 12); });
  };
  const auto panel = [](const RgbImage& s) {
    // Over the prompt, in the bottom-left corner.
    return xtest::countPixels(s, {10, 692, 100, 12}, [](xtest::Rgb c) {
      return c.b > 100 && c.b > c.r + 50 && c.b > c.g + 40;
    });
  };
  const xtest::Rgb magenta{255, 51, 217}, cyan{0, 217, 255};
  const auto drawn = [&](const RgbImage& s) {
    return count(s, magenta) > 200 && count(s, cyan) > 100 && panel(s) > 300;
  };
  const auto hidden = [&](const RgbImage& s) {
    return count(s, magenta) == 0 && count(s, cyan) == 0 && panel(s) < 50;
  };
  ASSERT_TRUE(waitFor("drawn", gametest::kTurnMs, drawn)) << "no drawings at turn 1";
  keys("d");
  ASSERT_TRUE(waitFor("hidden", 5000, hidden)) << "D left a drawing on the screen";
  keys("d");
  ASSERT_TRUE(waitFor("shown-again", 5000, drawn)) << "D did not show them again";
  quitWithEscape();
}

// A program that hangs, and one that crashes: each forfeits, the band says
// why under the winner, the trace ends in the forfeit, and nothing of the
// program is left.
TEST_F(NamedMatch, AProgramThatFailsForfeitsOnTheBandAndInTheTrace) {
  const std::string dir = ::testing::TempDir();
  for (const std::string kind : {"hang", "crash"}) {
    SCOPED_TRACE(kind);
    startProgram({"env", "VELMORA_TEST_DIR=" + dir, "VELMORA_TEST_DELAY=2", VELMORA_GAME_PATH,
                  "--nodes", "120", "--match", "00000a11E", "--turn-time", "4000", "--esferas",
                  std::string(VELMORA_TEST_ARMIES) + "/faulty.sh " + kind, "--trace", tracePath()},
                 VELMORA_GAME_DIR);
    waitForEntryScreen();
    keys("Return");
    // The board as set up, the program's first turn under way (two seconds
    // before it fails); then the band over it, with three lines.
    ASSERT_TRUE(waitFor("set-up-" + kind, 2000, [](const RgbImage& s) {
      return gametest::textPixels(s, gametest::winnerBand()) > 100;  // the board's rings
    }));
    const RgbImage before = last_;
    ASSERT_TRUE(waitFor("forfeit-" + kind, gametest::kTurnMs, [&before](const RgbImage& s) {
      return gametest::newTextPixels(before, s, gametest::forfeitBand()) > 300 &&
             gametest::newTextPixels(before, s, gametest::winnerBand()) > 300;
    })) << "no forfeit on the band";
    const int group = std::atoi(xtest::readFile(dir + "/" + kind + ".group").c_str());
    ASSERT_GT(group, 0);
    for (int i = 0; i < 50 && kill(-group, 0) == 0; ++i) xtest::pauseMs(100);
    EXPECT_NE(kill(-group, 0), 0) << "the program is still there";
    quitWithEscape();
    const std::string reason = kind == "hang" ? "timeout" : "signal";
    const std::string trace = xtest::readFile(tracePath());
    EXPECT_NE(trace.find("\nforfeit 1 ESFERAS " + reason + "\nturn 1 ESFERAS phase=2\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(
        trace.find("\nresult 1 winner=PIRAMIDES turns=1 forfeit=ESFERAS reason=" + reason + "\n"),
        std::string::npos)
        << trace;
  }
}

}  // namespace
