// The queue of replayed matches, kept for the whole run.
#include "match/replay_queue.h"

#include "match/army_players.h"
#include "match/match_control.h"
#include "state/game_state.h"

namespace game {

namespace {

std::vector<ReplayedMatch> gReplayedMatches;
// Index of the match the next queueNextReplayedMatch hands over; setReplayedMatches puts it back
// to 0.
std::size_t gNextReplayed = 0;

}  // namespace

void setReplayedMatches(std::vector<ReplayedMatch> matches) {
  gReplayedMatches = std::move(matches);
  gNextReplayed = 0;
}

void queueNextReplayedMatch() {
  if (gReplayedMatches.empty()) return;
  const ReplayedMatch& m = gReplayedMatches[gNextReplayed];
  // The index wraps after the last match back to the first: with 3 matches the set-ups take 0, 1,
  // 2, 0, 1, and so on.
  gNextReplayed = (gNextReplayed + 1) % gReplayedMatches.size();
  ArmySettings settings = armySettings();
  settings.replay = true;
  settings.replayed[0] = m.programs[0];
  settings.replayed[1] = m.programs[1];
  setArmySettings(settings);
  setReplayedAnswers(m.answers);
  setNodeCount(m.nodes);
  queueNamedMatch(m.name);
}

}  // namespace game
