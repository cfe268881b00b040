// The starter armies of examples/armies as a user runs them: each against the
// built-in army through velmora-sim, in a process of its own. What a user
// copying one relies on: it never forfeits, it wins as often as it did when
// measured, it plays the same moves however the matches are shared out, and
// a trace of its matches replays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processes.h"

namespace {

struct Starter {
  const char* name;
  std::string command;  // as given to --piramides or --esferas
  bool needsPython;
  // Of the 40 matches of WinsAsMeasuredAndNeverForfeits, measured: greedy
  // wins 23, the hunter 37. The floors leave a margin for a change of
  // strategy; a broken reading of the protocol falls far below them.
  int leastWins;
};

// Names the starter in the test's name.
void PrintTo(const Starter& starter, std::ostream* out) { *out << starter.name; }

// The same seeded matches each time: the builtin army and both starters are
// deterministic, so these counts are too.
constexpr const char* kSeed = "1";
constexpr int kMatchesPerSide = 20;

// The limits are widened so that a loaded machine cannot make a starter
// forfeit; what is tested is that it never breaks the protocol. Its speed at
// the default limits is measured on the biggest boards, not here.
const std::vector<std::string> kRoomyLimits = {"--turn-time", "5000", "--setup-time", "20000"};

std::string quoted(const std::string& path) { return "'" + path + "'"; }

struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs velmora-sim with `args`, and the roomy limits when a program plays.
SimRun runSim(std::vector<std::string> args, bool programPlays = true) {
  args.insert(args.begin(), VELMORA_SIM_PATH);
  if (programPlays) args.insert(args.end(), kRoomyLimits.begin(), kRoomyLimits.end());
  SimRun run;
  run.status = xtest::runProgram(args, "", &run.out, &run.err, 240000);
  return run;
}

std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> result;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) result.push_back(field);
  if (!row.empty() && row.back() == ',') result.push_back("");
  return result;
}

int column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

class StarterArmy : public ::testing::TestWithParam<Starter> {
 protected:
  void SetUp() override {
    if (GetParam().needsPython && !xtest::haveProgram("python3")) {
      GTEST_SKIP() << "python3 is not on PATH";
    }
  }
};

TEST_P(StarterArmy, WinsAsMeasuredAndNeverForfeits) {
  const Starter& starter = GetParam();
  int wins = 0;
  for (const std::string side : {"piramides", "esferas"}) {
    SCOPED_TRACE(side);
    const std::vector<std::string> tournament = {"--nodes", "120",       "--seed",       kSeed,
                                                 "--csv",   "--" + side, starter.command};
    std::vector<std::string> args = tournament;
    args.insert(args.end(), {"--matches", std::to_string(kMatchesPerSide), "--jobs", "2"});
    const SimRun run = runSim(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "nothing to complain of";
    const std::vector<std::string> rows = xtest::linesOf(run.out);
    ASSERT_EQ(rows.size(), kMatchesPerSide + 1u);
    const std::vector<std::string> header = fields(rows[0]);
    const int winner = column(header, "winner");
    const int forfeit = column(header, "forfeit");
    const int reason = column(header, "reason");
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> row = fields(rows[i]);
      ASSERT_EQ(row.size(), header.size()) << rows[i];
      EXPECT_EQ(row[forfeit] + row[reason], "") << rows[i];
      if (row[winner] == side) ++wins;
    }

    // Fewer matches in one process are the first of those shared out
    // between two: the same moves, whatever the --jobs.
    args = tournament;
    args.insert(args.end(), {"--matches", "4", "--jobs", "1"});
    const SimRun alone = runSim(args);
    ASSERT_EQ(alone.status, 0) << alone.err;
    const std::vector<std::string> first(rows.begin(), rows.begin() + 5);
    EXPECT_EQ(xtest::linesOf(alone.out), first);
  }
  EXPECT_GE(wins, starter.leastWins) << "of " << 2 * kMatchesPerSide << " matches";
}

TEST_P(StarterArmy, ATraceOfItsMatchesOnTheBiggestBoardReplays) {
  const Starter& starter = GetParam();
  const SimRun run = runSim({"--nodes", "510", "--matches", "2", "--seed", "3", "--trace",
                             "--piramides", starter.command});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  int results = 0;
  for (const std::string& line : xtest::linesOf(run.out)) {
    if (line.rfind("players ", 0) == 0) {
      EXPECT_EQ(line, "players piramides=program esferas=builtin protocol=1");
    } else if (line.rfind("result ", 0) == 0) {
      ++results;
      EXPECT_EQ(line.find("forfeit"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(results, 2);

  const std::string trace =
      ::testing::TempDir() + "/starter-" + starter.name + "-" + std::to_string(getpid()) + ".trace";
  std::FILE* file = std::fopen(trace.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(run.out.c_str(), file);
  std::fclose(file);
  const SimRun replay = runSim({"--replay", trace, "--trace"}, false);
  std::remove(trace.c_str());
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, run.out);
}

INSTANTIATE_TEST_SUITE_P(
    Starters, StarterArmy,
    ::testing::Values(Starter{"greedy", "python3 " + quoted(VELMORA_GREEDY_PATH), true, 16},
                      Starter{"hunter", quoted(VELMORA_HUNTER_PATH), false, 32}),
    [](const ::testing::TestParamInfo<Starter>& info) { return info.param.name; });

}  // namespace
