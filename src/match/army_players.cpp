// The sides' programs of the match in play, one record per side, waited on
// in turn: each has its own deadline, and an answer that came while the
// other was waited on is read before any deadline is looked at.
#include "match/army_players.h"

#include <sys/wait.h>

#include <climits>

#include "armies/sides.h"
#include "match/army_book.h"
#include "match/match_control.h"
#include "player/army_program.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr armies::Side kSides[2] = {armies::Piramides, armies::Esferas};

struct Player {
  player::ArmyProgram program;
  bool running = false;
  player::Fault setUpFault = player::Fault::kNone;  // forfeits its first turn
};

ArmySettings gSettings;
Player gPlayers[2];
std::string gComplaint;
std::vector<std::pair<long long, ProgramTurn>> gReplayed;

int slotOf(armies::Side side) { return side == armies::Piramides ? 0 : 1; }

std::string notStarted(armies::Side side, const player::ArmyProgram& p) {
  return std::string("the command of --") + player::sideWord(side) + " cannot be run (" +
         (WEXITSTATUS(p.status) == 127 ? "not found" : "not executable") + ", status " +
         std::to_string(WEXITSTATUS(p.status)) + ")";
}

// A program that has failed is ended at once, and its failure kept.
void forfeit(armies::Side side, Player& player) {
  gComplaint =
      std::string("the ") + player::sideWord(side) + " program " + player.program.faultDetail;
  player::endArmyProgram(player.program, "", false);
  player.running = false;
}

// Waits for the program's answer; false when it could not be run at all.
bool awaitAnswer(armies::Side side, Player& player, std::string* why) {
  const player::Exchange e = player::pollArmyProgram(player.program, INT_MAX);
  if (e == player::Exchange::kNotStarted) {
    *why = notStarted(side, player.program);
    player::endArmyProgram(player.program, "", false);
    player.running = false;
    return false;
  }
  if (e == player::Exchange::kFault) forfeit(side, player);
  return true;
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

void setReplayedAnswers(std::vector<std::pair<long long, ProgramTurn>> answers) {
  gReplayed = std::move(answers);
}

ArmyCall startArmyPrograms(std::string* why) {
  if (gSettings.replay) {
    for (const auto& [turn, answer] : gReplayed) bookProgramTurn(turn, answer);
    return ArmyCall::kDone;
  }
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    player.setUpFault = player::Fault::kNone;
    if (!armies::playedByProgram(side)) continue;
    player::LaunchSpec spec;
    spec.command = gSettings.commands[slotOf(side)];
    spec.side = side;
    spec.folder = gSettings.startFolder;
    spec.memoryBytes = gSettings.memoryBytes;
    if (!gSettings.logFolder.empty()) {
      spec.logPath = gSettings.logFolder + "/" + formatMatchName(currentMatchSetUp().name) + "." +
                     player::sideWord(side) + ".log";
    }
    if (!player::launchArmyProgram(player.program, spec, why)) return ArmyCall::kNotStarted;
    player.running = true;
    player::askArmyProgram(player.program,
                           player::setUpMessage(side, gSettings.limits, gSettings.maxTurns), true,
                           static_cast<int>(armies::army(side).size()), gSettings.limits.setUpMs);
  }
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    if (!player.running) continue;
    if (!awaitAnswer(side, player, why)) return ArmyCall::kNotStarted;
    if (!player.running) player.setUpFault = player.program.fault;
  }
  return ArmyCall::kDone;
}

ArmyCall awaitProgramTurn(std::string* why) {
  const long long turn = turnsPlayed() + 1;
  if (bookedProgramTurn(turn) != nullptr) return ArmyCall::kDone;
  const armies::Side side = armies::sideToMove();
  Player& player = gPlayers[slotOf(side)];
  ProgramTurn answer;
  if (gSettings.replay) {
    // A trace with no moves here does not match its match: the replay's own
    // lines will differ from it at this turn, and say so.
  } else if (player.setUpFault != player::Fault::kNone) {
    answer.fault = player.setUpFault;
  } else {
    player::askArmyProgram(player.program, player::turnMessage(side, turn), false,
                           static_cast<int>(armies::army(side).size()), gSettings.limits.turnMs);
    if (!awaitAnswer(side, player, why)) return ArmyCall::kNotStarted;
    if (player.running) {
      answer.orders = player.program.answer.orders;
    } else {
      answer.fault = player.program.fault;
    }
  }
  bookProgramTurn(turn, answer);
  return ArmyCall::kDone;
}

void endArmyPrograms(int winner) {
  for (armies::Side side : kSides) {
    Player& player = gPlayers[slotOf(side)];
    if (!player.running) continue;
    player::endArmyProgram(player.program, player::endMessage(side, winner), true);
    player.running = false;
  }
}

const std::string& forfeitComplaint() { return gComplaint; }

}  // namespace game
