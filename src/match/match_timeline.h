// Every turn of the match in play, reachable at once. A match is fixed from
// its set-up, so the rules can play its turns ahead of the screen, on a copy
// of its state, and keep what each turn ends in: its trace lines, a
// fingerprint of the state, and every few turns the whole state. The match
// on screen can then be put at the end of any turn (a seek) and play on from
// there exactly as it would have, the random generator included; and each
// turn the screen plays is checked against the turn computed ahead.
#pragma once

#include <string>

#include "match/match_trace.h"
#include "state/game_state.h"

namespace game {

// The turn End stops at in a match still undecided: velmora-sim's default
// turn limit. The look-ahead goes no further by itself.
constexpr long long kTurnLimit = 2000;

// Called by startMatch once a match is set up: the new match's timeline
// starts from its set-up.
void beginTimeline();

// What the set-up of the match in play gave, as its trace's first line
// tells it.
const MatchRecord& timelineMatch();

// Plays the turns ahead up to `turn`, or to the match's end if that comes
// first, leaving the match on screen as it was.
void computeTurns(long long turn);

// One turn of the look-ahead, if any is left before the match's end or the
// turn limit; false when there was none, or when a program has still to
// answer the next (it has been asked).
bool computeNextTurn();

long long turnsComputed();

// The turn that ends the match (its win), or 0 while none computed so far
// does.
long long finalTurn();

// The turn the match on screen is at: k from the end of turn k on, while
// Enter is awaited and then while turn k + 1 is played.
long long turnShown();

// The trace lines of a computed turn (1..turnsComputed()), and its phase at
// its end.
const std::string& turnTrace(long long turn);
GamePhase phaseAfter(long long turn);

// The pieces alive and taken of a computed turn, or of the set-up (turn 0).
const TurnTally& turnTally(long long turn);

// Once a frame, after the frame's steps: a turn the screen has just
// finished is recorded, or checked against the one computed ahead.
void followShownMatch();

// Puts the match on screen at the end of `turn` (0: as it was set up, its
// opening turn not yet played), Enter awaited, the pause as it was. A turn
// past the match's end is its end. Nothing without a match. A turn a
// program has still to answer is waited for (seekWaiting), frames drawn.
void seekToTurn(long long turn);

// The end of the match: its win, or kTurnLimit for a match undecided then.
// Where a program's answers are not waited for, the end of what is known.
long long lastTurnToSeek();

// The turn a seek waits for, while a program has still to answer the turns
// before it (the game never waits for one); else 0.
long long seekWaiting();

// How many seeks have landed since the program started.
long long seeksMade();

}  // namespace game
