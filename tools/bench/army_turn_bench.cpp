// velmora-army-turn-bench [--turns T] NODES...: the engine's own cost of a turn
// of a side a program plays: the turn's message written from the match's
// state, handed to the program, its answer read and checked. The program
// answers at once, with no move: it is this very binary, started again as
// the army (--answer), so that what is measured is the engine's side. For
// each node count it prints the engine's CPU time per turn (user and
// system, the program's own not counted) and the round trip's wall time.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "armies/armies.h"
#include "match/match_control.h"
#include "player/army_program.h"
#include "player/protocol.h"
#include "state/game_state.h"
#include "state/random.h"

namespace {

// The army: "ready" to the set-up, "done" to each turn, at once.
int answer() {
  std::ios::sync_with_stdio(false);
  bool ready = false;
  for (std::string line; std::getline(std::cin, line);) {
    if (line != "go") continue;
    std::cout << (ready ? "done\n" : "ready\n") << std::flush;
    ready = true;
  }
  return 0;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool exchange(player::ArmyProgram& program, const std::string& message, bool setUp, int pieces) {
  player::askArmyProgram(program, message, setUp, pieces, 10000);
  return player::pollArmyProgram(program, INT_MAX) == player::Exchange::kAnswered;
}

void benchNodes(const char* self, int nodes, int turns) {
  game::resetGameState();
  game::seedRandom(1);
  game::setNodeCount(nodes);
  game::setGamePhase(game::NodeEntry);
  game::startMatch();
  const int pieces = nodes / 5;
  player::ArmyProgram program;
  player::ArmyLaunch launch;
  launch.command = std::string(self) + " --answer";
  launch.side = armies::Esferas;
  launch.folder = ".";
  std::string why;
  if (!player::launchArmyProgram(program, launch, &why) ||
      !exchange(program, player::setUpMessage(armies::Esferas, {}, 2000), true, pieces)) {
    std::fprintf(stderr, "velmora-army-turn-bench: the army did not start: %s\n", why.c_str());
    std::exit(1);
  }
  const std::size_t bytes = player::turnMessage(armies::Esferas, 1).size();
  const auto start = std::chrono::steady_clock::now();
  const double cpuBefore = cpuSeconds();
  for (int turn = 1; turn <= turns; ++turn) {
    if (!exchange(program, player::turnMessage(armies::Esferas, turn), false, pieces)) {
      std::fprintf(stderr, "velmora-army-turn-bench: no answer at turn %d\n", turn);
      std::exit(1);
    }
  }
  const double cpu = cpuSeconds() - cpuBefore;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  player::endArmyProgram(program, "end undecided\n", true, player::kGraceMs);
  std::printf(
      "%d nodes: %d program turns, a turn's message %zu bytes; the engine's CPU %.3f ms a turn, "
      "the round trip %.3f ms\n",
      nodes, turns, bytes, cpu * 1000 / turns, wall * 1000 / turns);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--answer") == 0) return answer();
  int first = 1;
  int turns = 2000;
  if (argc > 2 && std::strcmp(argv[1], "--turns") == 0) {
    turns = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc || turns <= 0) {
    std::fprintf(stderr, "usage: velmora-army-turn-bench [--turns T] NODES...\n");
    return 2;
  }
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = '\0';
  for (int i = first; i < argc; ++i) benchNodes(self, std::atoi(argv[i]), turns);
  return 0;
}
