// The timeline of a match: turns played ahead at the fastest speed end where
// the turns played on screen at the slowest end; a seek lands on the very
// state a turn ends in and play goes on from there as it would have; the
// trace written around seeks is velmora-sim's; and the info line counts
// what the trace counts.
#include "match/match_timeline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "frame/overlay_lines.h"
#include "frame/strip_layout.h"
#include "match/army_players.h"
#include "match/frame_logic.h"
#include "match/game_trace.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "match/rules_snapshot.h"
#include "sim/simulator.h"
#include "state/game_state.h"
#include "test_support.h"

namespace {

std::string simulate(int nodes, const game::SimOptions& given) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  game::SimOptions options = given;
  options.nodes = nodes;
  EXPECT_EQ(game::runSimulation(options, out), 0);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

std::string simulatedTrace(int nodes, const char* name) {
  game::SimOptions options;
  options.named = game::parseMatchName(name, &options.match);
  options.trace = true;
  const std::string trace = simulate(nodes, options);
  return trace.substr(0, trace.rfind("summary "));
}

std::uint64_t digestNow() { return game::rulesDigest(game::takeRulesSnapshot()); }

class Timeline : public ::testing::Test {
 protected:
  void TearDown() override { board::releaseTrails(); }

  // Sets up the named match as Enter on the entry screen does.
  void setUpMatch(int nodes, const char* name) {
    testing_support::resetAll(nodes, 1);
    game::setGamePhase(game::NodeEntry);
    game::MatchName parsed;
    ASSERT_TRUE(game::parseMatchName(name, &parsed));
    game::queueNamedMatch(parsed);
    game::pressEnter();
  }

  // A frame as the game runs it, the screen's turn followed and traced.
  void frame() {
    game::runFrameLogic();
    game::followShownMatch();
    game::traceFrame();
  }

  void playShownTurn() {
    do {
      frame();
    } while (game::awaitingEnter() == 0);
  }
};

// Played on screen at speed 1 with the turns computed ahead at speed 16, a
// whole match ends each turn in the state computed for it (the screen's
// turns are checked against the timeline as they end); seeks to turns on
// both sides of the checkpoints land on those states; and after End, Enter
// sets up the match velmora-sim plays next.
TEST_F(Timeline, SeeksLandOnTheStatesTheTurnsPlayedOnScreenEndIn) {
  game::SimOptions seeded;  // 00000309P, then the match the game sets up after it
  ASSERT_TRUE(game::parseMatchName("00000309P", &seeded.match));
  seeded.named = true;
  seeded.matches = 2;
  seeded.csv = true;
  const std::string rows = simulate(510, seeded);
  setUpMatch(510, "00000309P");
  game::computeTurns(game::kTurnLimit);
  ASSERT_EQ(game::finalTurn(), 51);
  EXPECT_EQ(game::turnsComputed(), 51);

  game::setMoveSpeed(1);
  std::vector<std::uint64_t> ends = {0};
  for (;;) {
    playShownTurn();
    ASSERT_EQ(game::turnShown(), static_cast<long long>(ends.size()));
    ends.push_back(digestNow());
    if (game::gamePhase() != game::Playing) break;
    game::pressEnter();
  }
  ASSERT_EQ(ends.size(), 52u);
  EXPECT_EQ(game::gamePhase(), game::PiramidesWon);

  for (long long turn : {1, 7, 8, 9, 16, 33, 50, 51, 0, 23}) {
    game::seekToTurn(turn);
    EXPECT_EQ(game::turnShown(), turn);
    EXPECT_EQ(game::awaitingEnter(), 1);
    if (turn > 0) {
      EXPECT_EQ(digestNow(), ends[turn]) << "turn " << turn;
    }
  }
  // From turn 23 at speed 2, the rest of the match as it went before.
  game::setMoveSpeed(2);
  for (long long turn = 24; turn <= 51; ++turn) {
    game::pressEnter();
    playShownTurn();
    ASSERT_EQ(digestNow(), ends[turn]) << "turn " << turn;
  }
  game::seekToTurn(1000);
  EXPECT_EQ(game::turnShown(), 51);
  EXPECT_EQ(game::gamePhase(), game::PiramidesWon);

  game::pressEnter();
  EXPECT_EQ(game::formatMatchName(game::currentMatchSetUp().name), rows.substr(rows.size() - 10, 9))
      << rows;
}

// The keys' seeks on a traced match: at every stop the trace is the
// simulator's up to the furthest turn reached; a seek back writes nothing.
// At the end of a turn the info line counts what the trace's last lines
// count.
TEST_F(Timeline, TheTraceAroundSeeksIsTheSimulatorsAndTheInfoLineCountsAsItDoes) {
  const std::string simulated = simulatedTrace(120, "00000005P");
  const std::string path = ::testing::TempDir() + "/velmora-seeks-" + std::to_string(getpid());
  ASSERT_EQ(game::openGameTrace(path.c_str()), game::TraceOpening::kOpened);
  setUpMatch(120, "00000005P");
  game::setInfoLineShown(1);
  auto traceUpTo = [&simulated](long long turns) {
    std::size_t end = simulated.find('\n') + 1;
    for (long long t = 0; t < turns; ++t) {
      for (int line = 0; line < 3; ++line) end = simulated.find('\n', end) + 1;
    }
    return simulated.substr(0, end);
  };
  auto traced = [&path] {
    std::FILE* file = std::fopen(path.c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    // The matches are numbered from the first of this test process.
    std::istringstream in(text);
    std::string numbered;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("match ", 0) == 0 || line.rfind("result ", 0) == 0) {
        const std::size_t number = line.find(' ') + 1;
        line.replace(number, line.find(' ', number) - number, "1");
      }
      numbered += line + "\n";
    }
    return numbered;
  };

  playShownTurn();  // the opening turn
  frame();
  struct Stop {
    game::Seek key;
    long long turn;     // where it lands
    long long written;  // the turns the trace then holds
  };
  const Stop stops[] = {{game::kNextTurnEnd, 2, 2}, {game::kNextTurnEnd, 3, 3},
                        {game::kNextTurnEnd, 4, 4}, {game::kTurnBefore, 3, 4},
                        {game::kSetUp, 0, 4},       {game::kMatchEnd, 29, 29}};
  for (const Stop& stop : stops) {
    game::pressSeek(stop.key);
    frame();
    EXPECT_EQ(game::turnShown(), stop.turn);
    EXPECT_EQ(traced(), traceUpTo(stop.written) +
                            (stop.turn == 29 ? "result 1 winner=PIRAMIDES turns=29\n" : ""))
        << "stopped at turn " << stop.turn;
    if (stop.turn == 0) continue;
    // The info line against the last turn's lines.
    ASSERT_TRUE(game::formatInfoLine());
    const std::string lines = traceUpTo(stop.turn);
    const std::size_t piramides = lines.rfind("\nP ");
    std::istringstream words(lines.substr(piramides + 1));
    int alive[2] = {};
    std::string word;
    for (int side = 0; side < 2; ++side) {
      words >> word;  // P or E
      for (std::size_t piece = 0; piece < 24 && words >> word;) {
        alive[side] += word.find(",1,") != std::string::npos;
        ++piece;
      }
    }
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "Partida 120/00000005P   Turno %lld   Piramides %d   Esferas %d", stop.turn,
                  alive[0], alive[1]);
    EXPECT_STREQ(game::textBuffer, expected);
  }
  EXPECT_TRUE(game::closeGameTrace());
  std::remove(path.c_str());
}

// The pieces alive and taken that the timeline keeps for each turn, computed
// ahead, are velmora-sim's --turns rows for the same match, the counts of
// its trace: at both ends of the board sizes.
TEST_F(Timeline, EachTurnsTallyIsTheSimulatorsTurnRow) {
  struct Named {
    int nodes;
    const char* name;
  };
  for (const Named& m : {Named{120, "7eddc1d1E"}, Named{510, "00000309P"}}) {
    SCOPED_TRACE(m.name);
    game::SimOptions options;
    options.named = game::parseMatchName(m.name, &options.match);
    options.turns = true;
    const std::string rows = simulate(m.nodes, options);

    setUpMatch(m.nodes, m.name);
    game::computeTurns(game::kTurnLimit);
    const long long last = game::turnsComputed();
    ASSERT_GT(last, 10);
    std::string tallied = std::string(game::kTurnCsvHeader) + "\n";
    const game::TurnTally& start = game::turnTally(0);
    EXPECT_EQ(start.side, 0);
    EXPECT_EQ(start.piramides, m.nodes / 5);
    EXPECT_EQ(start.esferas, m.nodes / 5);
    int taken = 0;
    for (long long turn = 1; turn <= last; ++turn) {
      const game::TurnTally& t = game::turnTally(turn);
      const char* side = t.side == armies::Piramides ? "piramides" : "esferas";
      tallied += std::to_string(turn) + "," + side + "," + std::to_string(t.piramides) + "," +
                 std::to_string(t.esferas) + "," + std::to_string(t.taken) + "\n";
      taken += t.taken;
    }
    EXPECT_EQ(tallied, rows);

    // The timeline strip's turns are the same rows, each lying further
    // right, its heights inside the strip and in the order of the counts;
    // it spans the match to its win.
    game::setInfoLineShown(1);
    ASSERT_TRUE(game::stripShown());
    ASSERT_EQ(game::stripSpan(), game::finalTurn());
    const std::vector<game::StripTurn> strip = game::stripTurns();
    ASSERT_EQ(static_cast<long long>(strip.size()), last + 1);
    std::string drawn = std::string(game::kTurnCsvHeader) + "\n";
    for (const game::StripTurn& t : strip) {
      SCOPED_TRACE(t.turn);
      if (t.turn > 0) {
        EXPECT_GT(t.x, strip[t.turn - 1].x);
        const char* side = t.side == armies::Piramides ? "piramides" : "esferas";
        drawn += std::to_string(t.turn) + "," + side + "," + std::to_string(t.piramides) + "," +
                 std::to_string(t.esferas) + "," + std::to_string(t.taken) + "\n";
      }
      for (float y : {t.piramidesY, t.esferasY}) {
        EXPECT_LE(y, game::kStrip.top);
        EXPECT_GE(y, game::kStrip.bottom);
      }
      EXPECT_EQ(t.piramidesY < t.esferasY, t.piramides < t.esferas);
      EXPECT_EQ(t.piramidesY == t.esferasY, t.piramides == t.esferas);
    }
    EXPECT_EQ(drawn, rows);
    EXPECT_EQ(strip.front().x, game::kStrip.left);
    EXPECT_EQ(strip.back().x, game::kStrip.right);
    EXPECT_EQ(strip.front().piramidesY, game::kStrip.top) << "the full count at the top";
    game::setInfoLineShown(0);

    const game::TurnTally& end = game::turnTally(last);
    EXPECT_EQ(taken, 2 * (m.nodes / 5) - end.piramides - end.esferas);
    EXPECT_GT(taken, 0) << "a match where nobody is taken tells nothing";
  }
}

// F2 in the middle of a turn leaves the match for the entry screen, where
// F5 lets the rules play its armies on unseen from where the turn stopped:
// that course is not the match's, and the timeline no longer follows it
// (it used to check it against the turns computed, and stop the game).
TEST_F(Timeline, TurnsPlayedUnseenAfterF2AreNotTheMatchs) {
  setUpMatch(120, "7eddc1d1E");
  playShownTurn();
  game::pressEnter();
  for (int f = 0; f < 40; ++f) frame();
  ASSERT_EQ(game::awaitingEnter(), 0) << "F2 must come in the middle of the turn";
  ASSERT_TRUE(game::pressReturnToEntry());
  game::togglePause();
  ASSERT_EQ(game::matchRunning(), 1);
  for (int f = 0; f < 5000 && game::awaitingEnter() == 0; ++f) frame();
  EXPECT_EQ(game::awaitingEnter(), 1) << "the turn played on unseen";
  EXPECT_EQ(game::turnShown(), 0);
  EXPECT_FALSE(game::computeNextTurn());
  // Enter sets up the next match, followed again.
  ASSERT_TRUE(game::pressEnter());
  playShownTurn();
  EXPECT_EQ(game::turnShown(), 1);
}

// Both sides played by programs, as the game runs them: never waited for,
// asked by the look-ahead one turn at a time, looked for each frame, Enter
// pressed as soon as each turn ends. Each turn the screen plays, even one
// with no move right after an Enter, ends where the look-ahead computed it
// to (the follower checks it); the trace is velmora-sim's for the same
// programs.
TEST_F(Timeline, TheScreenFollowsTheLookAheadOfProgramsItNeverWaitsFor) {
  // One that moves, thinking a little; and one that never moves, whose
  // turns are the shortest a turn can be.
  const std::string mover =
      "env VELMORA_TEST_DELAY=0.02 python3 " + std::string(VELMORA_TEST_ARMIES) + "/wanderer.py";
  const std::string passer =
      "while read -r line; do [ \"$line\" = go ] && echo ${said:-ready} && said=done; done";
  game::ArmySettings settings;
  settings.commands[0] = mover;
  settings.commands[1] = passer;
  settings.startFolder = ".";
  settings.wait = false;
  testing_support::resetAll(165, 1);
  game::setArmySettings(settings);
  game::setGamePhase(game::NodeEntry);
  game::MatchName name;
  ASSERT_TRUE(game::parseMatchName("0000beefE", &name));
  game::queueNamedMatch(name);
  const std::string path = ::testing::TempDir() + "/velmora-programs-" + std::to_string(getpid());
  ASSERT_EQ(game::openGameTrace(path.c_str()), game::TraceOpening::kOpened);
  game::setMoveSpeed(16);
  game::pressEnter();
  // Frames a millisecond apart, for a minute at most.
  for (int frame = 0; frame < 60000 && game::turnShown() < 40; ++frame) {
    usleep(1000);
    game::pollArmyPrograms();
    for (int ahead = 0; ahead < 3 && game::computeNextTurn(); ++ahead) {
    }
    this->frame();
    if (game::awaitingEnter() == 1) game::pressEnter();
  }
  ASSERT_GE(game::turnShown(), 40);
  ASSERT_TRUE(game::closeGameTrace());
  game::abandonArmyPrograms();
  game::setArmySettings(game::ArmySettings{});

  game::SimOptions options;
  options.named = true;
  options.match = name;
  options.trace = true;
  options.maxTurns = game::turnShown();
  options.armies.commands[0] = mover;
  options.armies.commands[1] = passer;
  options.armies.startFolder = ".";
  std::string expected = simulate(165, options);
  expected.erase(expected.rfind("summary "));
  std::ifstream written(path);
  std::stringstream text;
  text << written.rdbuf();
  std::remove(path.c_str());
  EXPECT_EQ(text.str(), expected);
}

}  // namespace
