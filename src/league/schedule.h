// The matches a league plays: every pair of current armies plays the same
// named matches, once with each army on each side, so that boards and
// openings cancel out. Match number k of a pairing is the league seed's
// tournament match k (velmora-sim --seed S --matches K plays the same ones),
// on the k-th of the board sizes asked for, taken in turn. A match is known
// by its id, "hunter.v1:greedy.v2:120:7eddc1d1E": the Piramides' army, the
// Esferas', the node count and the match's name.
#pragma once

#include <string>
#include <vector>

#include "league/entries.h"
#include "league/league_db.h"
#include "match/match_name.h"

namespace league {

// The most matches a pairing plays on each side.
constexpr long long kMostPairs = 100000;

struct PlayPlan {
  long long pairs = 20;                   // matches of each pair on each side
  std::vector<int> nodes{120, 315, 510};  // board sizes, taken in turn
  bool box = true;                        // each program in a box of its own
};

struct LeagueMatch {
  long long piramides = 0;  // army ids
  long long esferas = 0;
  int nodes = 0;
  long long number = 0;
};

game::MatchName leagueMatchName(const LeagueSettings& settings, long long number);

std::string matchId(const LeagueMatch& match, const std::vector<Army>& armies,
                    const LeagueSettings& settings);

// The match an id names; false, with why, for one that is not this
// league's.
bool parseMatchId(const std::string& id, const std::vector<Army>& armies,
                  const LeagueSettings& settings, LeagueMatch* match, std::string* problem);

const Army* armyById(const std::vector<Army>& armies, long long id);

// The plan's matches among the current armies, in the order they are
// played: match 1 of every pairing, both ways, then match 2, and so on.
std::vector<LeagueMatch> scheduledMatches(const std::vector<Army>& armies, const PlayPlan& plan);

// Those of them not played yet.
bool missingMatches(Database& league, const std::vector<Army>& armies, const PlayPlan& plan,
                    std::vector<LeagueMatch>* missing, std::string* problem);

// The shell command, one simple command, that plays one match with
// velmora-sim at `simPath` and writes its result: a line "velmora-league
// match ID", then the trace, then each program's time over its turns.
std::string matchCommand(const LeagueMatch& match, const std::vector<Army>& armies,
                         const LeagueSettings& settings, const PlayPlan& plan,
                         const std::string& simPath);

// The first line of a match's result.
constexpr const char* kResultHead = "velmora-league match ";

}  // namespace league
