// Where each army stands: its rating and interval, its matches, score and
// forfeits, its score against each other army and on each board size, and
// the time its program took per turn; and the table and crosstable that
// `velmora-league table` prints. Armies are ordered by their labels before
// anything is summed, so that the same results give the same table byte for
// byte, whatever the order they were played or taken in.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "league/entries.h"
#include "league/league_db.h"
#include "league/ratings.h"

namespace league {

// Matches and a score in halves.
struct Score {
  long long games = 0;
  long long halfPoints = 0;
};

struct Standing {
  Army army;
  Rating rating;
  Score score;
  long long wins = 0;
  long long losses = 0;
  long long undecided = 0;
  long long forfeits = 0;
  std::map<int, Score> bySize;  // by node count
  long long turns = 0;          // its program's turns, and their times
  long long totalUs = 0;
  long long mostUs = 0;
};

struct Standings {
  std::vector<Standing> armies;  // by rank: rated first, best first
  // By the two armies' places in `armies`: the first's score against the
  // second.
  std::map<std::pair<std::size_t, std::size_t>, Score> cross;
  std::vector<int> sizes;  // the node counts played, smallest first
  long long matches = 0;
};

// The anchor's rating.
constexpr double kBuiltinRating = 1500;

// Every army with a match, and every current one.
bool readStandings(Database& league, const std::vector<Army>& armies, Standings* standings,
                   std::string* problem);

// "87.5 %"
std::string percent(const Score& score);

// The table and the crosstable, as `table` prints them.
std::string tableText(const Standings& standings);

}  // namespace league
