// Reading the simulator's CSV rows and adding them up; the Wilson interval.
#include <vector>

#include "match_stats.h"
#include "sim/match_csv.h"
#include "sim/win_rate.h"

namespace stats {

namespace {

// Splits on every comma, with no quoting: "a,,b" gives three fields with the middle one empty, and
// an empty line gives one empty field.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A whole number, digits only, that fits comfortably.
bool parseCount(const std::string& text, long long& value) {
  // At most 12 digits keeps the value below 10^12, far under long long's limit, so the loop cannot
  // overflow; an empty field, a sign or a space is refused.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The index of `word` in `names`, or -1.
template <std::size_t N>
int indexOf(const char* const (&names)[N], const std::string& word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (word == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// Every match counts in matches and in wins[winner], where 0 means undecided; only decided matches
// add to turns and longest, so meanTurns divides by decided() rather than by matches.
void addToTally(Tally& tally, const MatchRow& row) {
  ++tally.matches;
  ++tally.wins[row.winner];
  if (row.winner == 0) return;
  tally.turns += row.turns;
  if (row.turns > tally.longest) tally.longest = row.turns;
}

}  // namespace

bool parseMatchRow(const std::string& line, MatchRow& row) {
  const std::vector<std::string> f = splitFields(line);
  // A run where a program plays has two more columns, the forfeit's.
  if (f.size() != static_cast<std::size_t>(game::kCsvColumnCount) &&
      f.size() != static_cast<std::size_t>(game::kCsvReason + 1)) {
    return false;
  }
  long long nodes = 0;
  if (!parseCount(f[game::kCsvNodes], nodes) || !parseCount(f[game::kCsvTurns], row.turns)) {
    return false;
  }
  row.nodes = static_cast<int>(nodes);
  row.grid = f[game::kCsvGrid];
  row.stancePiramides = indexOf(game::kCsvStanceNames, f[game::kCsvStancePiramides]);
  row.stanceEsferas = indexOf(game::kCsvStanceNames, f[game::kCsvStanceEsferas]);
  row.opening = indexOf(game::kCsvSideNames, f[game::kCsvOpening]);
  row.winner = indexOf(game::kCsvSideNames, f[game::kCsvWinner]);
  row.name = f[game::kCsvName];
  // The opening side must be above 0, which refuses the undecided word in that column, while the
  // winner may be 0; an empty name is refused because the match could not be played again without
  // it.
  return !row.name.empty() && row.stancePiramides >= 0 && row.stanceEsferas >= 0 &&
         row.opening > 0 && row.winner >= 0;
}

Interval wilsonInterval(long long successes, long long trials) {
  const game::RateInterval interval = game::wilsonInterval(successes, trials);
  return Interval{interval.low, interval.high};
}

long long decided(const Tally& tally) { return tally.matches - tally.wins[0]; }

// Each row goes into four tallies: its node count, all matches, its opening side and its stance
// pair; gridOf keeps the last grid seen for a node count.
void addMatch(MatchStats& stats, const MatchRow& row) {
  addToTally(stats.byNodes[row.nodes], row);
  stats.gridOf[row.nodes] = row.grid;
  addToTally(stats.all, row);
  addToTally(stats.byOpening[row.opening], row);
  addToTally(stats.byStances[row.stancePiramides][row.stanceEsferas], row);
  if (row.winner == 0) {
    stats.undecided.push_back(NamedMatch{row.nodes, row.name, row.turns});
    return;
  }
  // The strict > keeps the first of several equally long matches; because longest.turns starts at
  // 0, a decided match of 0 turns is never chosen.
  if (row.turns > stats.longest.turns) stats.longest = NamedMatch{row.nodes, row.name, row.turns};
  // Index 0 is padding, so stanceOf can be read by side number; each decided match adds one to
  // stanceDecided for both sides, so when both sides used the same stance that stance gets 2
  // decided and 1 win.
  const int stanceOf[3] = {0, row.stancePiramides, row.stanceEsferas};  // by side
  for (int side = 1; side <= 2; ++side) {
    ++stats.stanceDecided[stanceOf[side]];
    if (row.winner == side) ++stats.stanceWins[stanceOf[side]];
  }
}

}  // namespace stats
