// velmora-seek-bench [MATCHES] NODES...: how long a seek takes. For each node
// count it plays MATCHES matches (default 20) as velmora-sim --seed 1 plays
// them, and in each times: the look-ahead of the whole match (what End costs
// at once after the set-up, before the frames' waits have played it ahead),
// and 200 seeks between turns drawn at random once the match is known, each
// from a seek to the first of the two. One line per node count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "match/match_control.h"
#include "match/match_timeline.h"
#include "state/game_state.h"
#include "state/random.h"

namespace {

constexpr int kSeeksPerMatch = 200;
// The longest match the seek's time is promised for.
constexpr long long kPromisedTurns = 200;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void benchNodes(int nodes, int matches) {
  game::resetGameState();
  game::seedRandom(1);
  game::setGamePhase(game::NodeEntry);
  game::setNodeCount(nodes);
  std::mt19937 draw(20261213);
  std::vector<double> lookAhead;
  std::vector<double> perTurn;
  std::vector<double> seeks;
  long long shortest = 0;
  long long longest = 0;
  int beyondPromise = 0;
  for (int m = 0; m < matches; ++m) {
    game::pressEnter();  // the next match of the seeded run, as velmora-sim sets it up
    const Clock::time_point start = Clock::now();
    const long long last = game::lastTurnToSeek();
    lookAhead.push_back(millisecondsSince(start));
    perTurn.push_back(lookAhead.back() / static_cast<double>(last));
    shortest = m == 0 ? last : std::min(shortest, last);
    longest = std::max(longest, last);
    if (last > kPromisedTurns) {
      ++beyondPromise;
    } else {
      std::uniform_int_distribution<long long> turn(0, last);
      for (int s = 0; s < kSeeksPerMatch; ++s) {
        game::seekToTurn(turn(draw));
        const long long to = turn(draw);
        const Clock::time_point seek = Clock::now();
        game::seekToTurn(to);
        seeks.push_back(millisecondsSince(seek));
      }
    }
    game::seekToTurn(last);  // then Enter sets up the next match as velmora-sim's
  }
  std::printf(
      "%d nodes: %d matches of %lld to %lld turns; %zu seeks between turns at random: median "
      "%.2f ms, worst %.2f ms; the whole match played ahead: median %.1f ms, worst %.1f ms "
      "(%.2f ms a turn)%s\n",
      nodes, matches, shortest, longest, seeks.size(), median(seeks), worst(seeks),
      median(lookAhead), worst(lookAhead), median(perTurn),
      beyondPromise > 0 ? " (matches over 200 turns left out of the seeks)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int matches = 20;
  if (argc > 2 && std::atoi(argv[1]) > 0 && std::atoi(argv[1]) < 120) {
    matches = std::atoi(argv[1]);
    first = 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: velmora-seek-bench [MATCHES] NODES...\n");
    return 2;
  }
  for (int i = first; i < argc; ++i) benchNodes(std::atoi(argv[i]), matches);
  return 0;
}
