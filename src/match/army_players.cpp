// The sides' programs of the match in play, one record per side. Each has
// at most one question out: the set-up, or one turn. Where answers are
// waited for, they are waited on in turn: each has its own deadline, and an
// answer that came while the other was waited on is read before any
// deadline is looked at.
#include "match/army_players.h"

#include <errno.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "armies/sides.h"
#include "match/army_book.h"
#include "match/match_control.h"
#include "player/army_box.h"
#include "player/army_program.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr armies::Side kSides[2] = {armies::Piramides, armies::Esferas};

struct Player {
  player::ArmyProgram program;
  bool running = false;
  bool ready = false;     // its set-up answered
  long long asked = 0;    // the turn whose answer is awaited, or 0
  long long askedUs = 0;  // when it was asked
  ThinkTimes times;
  player::Fault setUpFault = player::Fault::kNone;  // forfeits its first turn
  bool warnedOfDrawings = false;                    // drawings left out were said, this match
};

ArmySettings gSettings;
Player gPlayers[2];
std::string gComplaint;
std::string gCannotRun;
std::vector<std::pair<long long, ProgramTurn>> gReplayed;

int slotOf(armies::Side side) { return side == armies::Piramides ? 0 : 1; }

long long nowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The game, which never waits for a program, gives one that is ended a
// short grace only, so that its frames go on.
int grace() { return gSettings.wait ? player::kGraceMs : player::kShortGraceMs; }

// A program that has failed is ended at once, and its failure kept.
void forfeit(armies::Side side, Player& player) {
  gComplaint =
      std::string("the ") + player::sideWord(side) + " program " + player.program.faultDetail;
  player::endArmyProgram(player.program, "", false, grace());
  player.running = false;
}

// Drawings that were left out of an answer (none changes the match) are
// said on standard error, once a match for each side.
void warnOfDrawingsLeftOut(armies::Side side, Player& player) {
  const player::DrawingReader& drawn = player.program.answer.drawings;
  if (drawn.leftOut == 0 || player.warnedOfDrawings) return;
  player.warnedOfDrawings = true;
  std::fprintf(stderr,
               "%s: match %s, turn %lld: the %s program's drawing %s; %d of its drawings were "
               "left out (said once a match)\n",
               program_invocation_short_name, formatMatchName(currentMatchSetUp().name).c_str(),
               player.asked, player::sideWord(side), drawn.firstLeftOut.c_str(), drawn.leftOut);
  std::fflush(stderr);
}

// What an exchange has come to, taken: true once it is over (answered, or
// failed).
bool take(armies::Side side, Player& player, player::Exchange e) {
  if (e == player::Exchange::kPending) return false;
  if (e == player::Exchange::kNotStarted) {
    const int code = WEXITSTATUS(player.program.status);
    gCannotRun = std::string("the command of --") + player::sideWord(side) + " cannot be run (" +
                 (code == 127 ? "not found" : "not executable") + ", status " +
                 std::to_string(code) + ")";
    // Where nothing stops for it (the game), it is the program's failure.
    player.program.fault = player::Fault::kExit;
    player.program.faultDetail = "could not be run (status " + std::to_string(code) + ")";
    forfeit(side, player);
  } else if (e == player::Exchange::kFault) {
    forfeit(side, player);
  }
  // A box that could not be made is no program's fault: nothing is played.
  const player::Fault f = player.program.fault;
  if (gSettings.box && player.asked == 0 &&
      (f == player::Fault::kExit || f == player::Fault::kSignal)) {
    const std::string boxProblem = player::boxProblem();
    if (!boxProblem.empty()) gCannotRun = "--box: " + boxProblem;
  }
  if (player.asked == 0) {
    // The set-up's answer.
    player.ready = player.running;
    if (!player.running) player.setUpFault = player.program.fault;
    return true;
  }
  ProgramTurn answer;
  if (player.running) {
    answer.orders = player.program.answer.orders;
    answer.drawings = player.program.answer.drawings.drawings;
    warnOfDrawingsLeftOut(side, player);
    const long long took = nowUs() - player.askedUs;
    ++player.times.turns;
    player.times.totalUs += took;
    player.times.mostUs = std::max(player.times.mostUs, took);
  } else {
    answer.fault = player.program.fault;
  }
  bookProgramTurn(player.asked, answer);
  player.asked = 0;
  return true;
}

// Moves the exchange on: for as long as its limit allows where answers are
// waited for, else with what is there. True once it is over.
bool moveOn(armies::Side side, Player& player) {
  if (!player.running) return true;
  return take(side, player, player::pollArmyProgram(player.program, gSettings.wait ? INT_MAX : 0));
}

}  // namespace

void setArmySettings(const ArmySettings& settings) {
  gSettings = settings;
  const auto byProgram = [&settings](int i) {
    return settings.replay ? settings.replayed[i] : !settings.commands[i].empty();
  };
  setPiramidesByProgram(byProgram(0) ? 1 : 0);
  setEsferasByProgram(byProgram(1) ? 1 : 0);
}

const ArmySettings& armySettings() { return gSettings; }

std::string armyLogPath(const ArmySettings& settings, const MatchName& match, armies::Side side) {
  if (settings.logFolder.empty() || settings.logFolder == kNoArmyLog) return settings.logFolder;
  const std::string stem = settings.logPrefix.empty() ? formatMatchName(match) : settings.logPrefix;
  return settings.logFolder + "/" + stem + "." + player::sideWord(side) + ".log";
}

void setReplayedAnswers(std::vector<std::pair<long long, ProgramTurn>> answers) {
  gReplayed = std::move(answers);
}

void beginArmyPrograms() {
  abandonArmyPrograms();
  if (gSettings.replay) {
    for (Player& player : gPlayers) player.times = ThinkTimes{};
    for (const auto& [turn, answer] : gReplayed) bookProgramTurn(turn, answer);
    return;
  }
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    player = Player{};
    if (!armies::playedByProgram(side)) continue;
    player::ArmyLaunch launch;
    launch.command = gSettings.commands[slotOf(side)];
    launch.side = side;
    const std::string& own = gSettings.folders[slotOf(side)];
    launch.folder = own.empty() ? gSettings.startFolder : own;
    launch.memoryBytes = gSettings.memoryBytes;
    launch.box = gSettings.box;
    launch.logPath = armyLogPath(gSettings, currentMatchSetUp().name, side);
    std::string why;
    if (!player::launchArmyProgram(player.program, launch, &why)) {
      // No process to be had: as a program that could not run.
      player.setUpFault = player::Fault::kExit;
      gComplaint = std::string("the ") + player::sideWord(side) + " program " + why;
      continue;
    }
    player.running = true;
    player::askArmyProgram(player.program,
                           player::setUpMessage(side, gSettings.limits, gSettings.maxTurns), true,
                           static_cast<int>(armies::army(side).size()), gSettings.limits.setUpMs);
  }
}

bool awaitArmySetUp() {
  gCannotRun.clear();
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    if (player.running && !player.ready) moveOn(side, player);
  }
  return gCannotRun.empty();
}

bool programTurnReady() {
  const long long turn = turnsPlayed() + 1;
  if (bookedProgramTurn(turn) != nullptr) return true;
  if (gSettings.replay) return false;  // the trace goes no further
  const armies::Side side = armies::sideToMove();
  Player& player = gPlayers[slotOf(side)];
  if (player.running && !player.ready && !moveOn(side, player)) return false;
  if (player.setUpFault != player::Fault::kNone || !player.running) {
    ProgramTurn answer;
    answer.fault =
        player.setUpFault != player::Fault::kNone ? player.setUpFault : player::Fault::kExit;
    bookProgramTurn(turn, answer);
    return true;
  }
  if (player.asked == 0) {
    player::askArmyProgram(player.program, player::turnMessage(side, turn), false,
                           static_cast<int>(armies::army(side).size()), gSettings.limits.turnMs);
    player.asked = turn;
    player.askedUs = nowUs();
  }
  moveOn(side, player);
  return bookedProgramTurn(turn) != nullptr;
}

void pollArmyPrograms() {
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    if (player.running && (!player.ready || player.asked != 0)) moveOn(side, player);
  }
}

namespace {

// The side a program plays whose answer the match on screen waits for.
int sideWaitedOn() {
  if (gamePhase() != Playing || matchRunning() != 1 || awaitingEnter() != 0 || moveState() == 1) {
    return 0;
  }
  const armies::Side side = armies::sideToMove();
  if (!armies::playedByProgram(side) || bookedProgramTurn(turnsPlayed() + 1) != nullptr) return 0;
  return side;
}

}  // namespace

int sideThinking() { return gSettings.replay ? 0 : sideWaitedOn(); }

bool replayEnded() { return gSettings.replay && sideWaitedOn() != 0; }

int sideAsked() {
  for (armies::Side side : kSides) {
    const Player& player = gPlayers[slotOf(side)];
    if (player.running && (!player.ready || player.asked != 0)) return side;
  }
  return 0;
}

void endArmyPrograms(int winner) {
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    if (!player.running) continue;
    player::endArmyProgram(player.program, player::endMessage(side, winner), true, grace());
    player.running = false;
  }
}

void abandonArmyPrograms() {
  for (Player& player : gPlayers) {
    if (!player.running) continue;
    player::endArmyProgram(player.program, "", false, grace());
    player.running = false;
  }
}

const ThinkTimes& thinkTimes(armies::Side side) { return gPlayers[slotOf(side)].times; }

const std::string& forfeitComplaint() { return gComplaint; }

const std::string& armyCannotRun() { return gCannotRun; }

}  // namespace game
