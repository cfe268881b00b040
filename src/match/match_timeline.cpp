// The timeline of the match in play. The turns ahead are played on the
// store itself: the screen's match is put aside in a snapshot, the frontier
// (the end of the last turn computed) is put in its place and played on at
// the fastest speed, which moves pieces in fewer frames but never changes a
// decision, and then the screen's match is put back. Its lifetime is the
// match's: each set-up starts a new one.
#include "match/match_timeline.h"

#include <cstdint>
#include <vector>

#include "armies/sides.h"
#include "board/board.h"
#include "match/army_players.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/rules_snapshot.h"
#include "match/turn_driver.h"
#include "state/checks.h"
#include "state/move_speeds.h"

namespace game {

namespace {

// A whole state is kept every so many turns; a seek plays on from the one
// before its turn, which at 510 nodes takes a few milliseconds at most.
constexpr long long kCheckpointTurns = 4;

constexpr float kFastestSpeed = kMoveSpeeds[sizeof kMoveSpeeds / sizeof kMoveSpeeds[0] - 1];

struct TurnRecord {
  std::string trace;
  std::uint64_t digest = 0;
  GamePhase phase = Playing;
  TurnTally tally;
};

struct Timeline {
  long long match = 0;  // matchesSetUp() of its match, 0 before any
  MatchRecord record;
  TurnTally setUpTally;
  RulesSnapshot setUp;
  RulesSnapshot frontier;
  std::vector<TurnRecord> turns;  // turns[k - 1]: turn k
  std::vector<RulesSnapshot>
      checkpoints;  // checkpoints[i]: the end of turn (i + 1) * kCheckpointTurns
  long long final = 0;
  long long shown = 0;
  bool awaitingSeen = false;  // awaitingEnter as the screen's last frame left it
};

Timeline gTimeline;
RulesSnapshot gPutAside;  // the screen's match while the turns ahead are played
long long gSeeks = 0;

long long computed() { return static_cast<long long>(gTimeline.turns.size()); }

// Whether the store holds the match the timeline is of, playable and on
// screen: a node count changed on the entry screen leaves it unplayable, and
// untouched. Left for the entry screen, a match is no longer followed: F5
// there lets the rules play on unseen, from wherever F2 stopped its turn.
bool inPlay() {
  return gTimeline.match != 0 && gTimeline.match == matchesSetUp() && matchIsSetUp() == 1 &&
         board::currentBoard() == gTimeline.setUp.board && gamePhase() != NodeEntry;
}

// The turn the store's state has just ended, as turn computed() + 1.
void recordTurn() {
  Timeline& t = gTimeline;
  const long long turn = computed() + 1;
  takeRulesSnapshot(t.frontier);
  const TurnTally& before = t.turns.empty() ? t.setUpTally : t.turns.back().tally;
  t.turns.push_back({turnLines(turn), rulesDigest(t.frontier), gamePhase(), tallyTurn(before)});
  if (turn % kCheckpointTurns == 0) t.checkpoints.push_back(t.frontier);
  if (winnerOfPhase(gamePhase()) != 0) t.final = turn;
}

// Plays `count` turns on from the state in the store, which has `done`
// turns behind it, at the fastest speed; the Enter before the first of them
// is the caller's when `enterFirst` is false.
void playTurns(long long done, long long count, bool enterFirst = true) {
  const float speed = moveSpeed();
  setMoveSpeed(kFastestSpeed);
  for (long long turn = done; turn < done + count; ++turn) {
    // The Enter between turns; none before the first.
    if (turn > 0 && (turn > done || enterFirst)) pressEnter();
    playTurn();
  }
  setMoveSpeed(speed);
}

// One more turn from the frontier. A turn of a side a program plays needs
// its answer, asked for as the turn starts: where the program has not
// answered yet, nothing is computed, and false says so.
bool computeOneTurn() {
  Timeline& t = gTimeline;
  takeRulesSnapshot(gPutAside);
  restoreRulesSnapshot(t.turns.empty() ? t.setUp : t.frontier);
  if (!t.turns.empty()) pressEnter();  // the Enter between turns; none before the first
  if (armies::playedByProgram(armies::sideToMove()) && !programTurnReady()) {
    restoreRulesSnapshot(gPutAside);
    return false;
  }
  playTurns(computed(), 1, false);
  recordTurn();
  restoreRulesSnapshot(gPutAside);
  // Once the match's end is known, its programs will not be asked again.
  if (t.final != 0) endArmyPrograms(winnerOfPhase(phaseAfter(t.final)));
  return true;
}

// A seek waiting for turns a program has still to answer, or 0.
long long gSeekWaiting = 0;

}  // namespace

void beginTimeline() {
  gTimeline = Timeline{};
  gSeekWaiting = 0;
  Timeline& t = gTimeline;
  t.match = matchesSetUp();
  t.record = recordMatchSetUp(t.match);
  t.setUpTally = tallySetUp();
  takeRulesSnapshot(t.setUp);
}

const MatchRecord& timelineMatch() { return gTimeline.record; }

void computeTurns(long long turn) {
  if (!inPlay()) return;
  while (computed() < turn && gTimeline.final == 0 && computeOneTurn()) {
  }
}

bool computeNextTurn() {
  if (!inPlay() || gTimeline.final != 0 || computed() >= kTurnLimit) return false;
  return computeOneTurn();
}

long long turnsComputed() { return computed(); }

long long finalTurn() { return gTimeline.final; }

long long turnShown() { return inPlay() ? gTimeline.shown : 0; }

const std::string& turnTrace(long long turn) {
  VELMORA_CHECK(turn >= 1 && turn <= computed(), "the trace of a turn not computed");
  return gTimeline.turns[static_cast<std::size_t>(turn - 1)].trace;
}

GamePhase phaseAfter(long long turn) {
  VELMORA_CHECK(turn >= 1 && turn <= computed(), "the phase of a turn not computed");
  return gTimeline.turns[static_cast<std::size_t>(turn - 1)].phase;
}

const TurnTally& turnTally(long long turn) {
  VELMORA_CHECK(turn >= 0 && turn <= computed(), "the tally of a turn not computed");
  return turn == 0 ? gTimeline.setUpTally
                   : gTimeline.turns[static_cast<std::size_t>(turn - 1)].tally;
}

void followShownMatch() {
  if (!inPlay()) return;
  Timeline& t = gTimeline;
  if (gSeekWaiting != 0) {
    computeTurns(gSeekWaiting);
    if (computed() >= gSeekWaiting || t.final != 0) seekToTurn(gSeekWaiting);
  }
  const bool awaiting = awaitingEnter() == 1;
  if (awaiting && !t.awaitingSeen) {
    ++t.shown;
    if (t.shown <= computed()) {
      takeRulesSnapshot(gPutAside);
      VELMORA_CHECK(rulesDigest(gPutAside) == t.turns[static_cast<std::size_t>(t.shown - 1)].digest,
                    "the match on screen left the course its turns were computed to take");
    } else {
      computeTurns(t.shown - 1);
      recordTurn();
    }
  }
  t.awaitingSeen = awaiting;
}

void seekToTurn(long long turn) {
  if (!inPlay()) return;
  Timeline& t = gTimeline;
  if (turn < 0) turn = 0;
  gSeekWaiting = 0;
  computeTurns(turn);
  const bool unknown = turn > computed() && t.final == 0 && computed() < kTurnLimit;
  if (unknown && !armySettings().wait && !armySettings().replay) {
    // A program has yet to answer the turns between: the seek lands once it
    // has, the frames drawn meanwhile (followShownMatch looks each frame).
    gSeekWaiting = turn;
    return;
  }
  if (turn > computed()) turn = computed();
  const int running = matchRunning();
  const long long base = turn / kCheckpointTurns;
  restoreRulesSnapshot(base == 0 ? t.setUp : t.checkpoints[static_cast<std::size_t>(base - 1)]);
  playTurns(base * kCheckpointTurns, turn - base * kCheckpointTurns);
  if (turn > 0) {
    takeRulesSnapshot(gPutAside);
    VELMORA_CHECK(rulesDigest(gPutAside) == t.turns[static_cast<std::size_t>(turn - 1)].digest,
                  "a seek that did not land where the turn was computed to end");
  }
  setMatchRunning(running);
  setAwaitingEnter(1);
  t.shown = turn;
  t.awaitingSeen = true;
  ++gSeeks;
}

long long lastTurnToSeek() {
  computeTurns(kTurnLimit);
  return gTimeline.final != 0 ? gTimeline.final : computed();
}

long long seekWaiting() { return inPlay() ? gSeekWaiting : 0; }

long long seeksMade() { return gSeeks; }

}  // namespace game
