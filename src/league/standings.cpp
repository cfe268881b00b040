// The standings summed from the matches table in one grouped pass, then
// fitted and ranked.
#include "league/standings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace league {

namespace {

// Map entries made by operator[] start as a zero Score, so `+=` on a new key just stores the added
// score.
Score& operator+=(Score& s, const Score& t) {
  s.games += t.games;
  s.halfPoints += t.halfPoints;
  return s;
}

std::string rounded(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::round(v));
  return text;
}

}  // namespace

// The score is halfPoints / games × 50: 7 half points over 4 games gives "87.5 %".
std::string percent(const Score& s) {
  if (s.games == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 50.0 * static_cast<double>(s.halfPoints) / s.games);
  return text;
}

bool readStandings(Database& league, const std::vector<Army>& armies, Standings* out,
                   std::string* problem) {
  // The armies by label (readArmies gives them by name and version).
  std::map<long long, std::size_t> place;
  // Armies are indexed in the order of `armies`. That order decides the tie order in the ranking
  // and the order of the fit.
  std::vector<Standing> all;
  for (const Army& a : armies) {
    place[a.id] = all.size();
    all.push_back(Standing{});
    all.back().army = a;
  }
  std::map<std::pair<std::size_t, std::size_t>, Score> cross;
  std::set<int> sizes;
  // One row per distinct side, size, winner and forfeit, with its count `n`. Each group is
  // therefore added n times over in one step.
  Statement s(league.db,
              "SELECT piramides, esferas, nodes, winner, forfeit, COUNT(*) FROM matches "
              "GROUP BY piramides, esferas, nodes, winner, forfeit");
  int rc = 0;
  long long matches = 0;
  while ((rc = s.step()) == SQLITE_ROW) {
    const auto p = place.find(s.integer(0));
    const auto e = place.find(s.integer(1));
    // A match naming an army not in `armies` is left out of every total, `matches` included.
    if (p == place.end() || e == place.end()) continue;
    const int nodes = static_cast<int>(s.integer(2));
    const long long winner = s.integer(3);
    const long long forfeit = s.integer(4);
    const long long n = s.integer(5);
    matches += n;
    sizes.insert(nodes);
    const std::size_t sides[2] = {p->second, e->second};
    for (int side = 0; side < 2; ++side) {
      Standing& st = all[sides[side]];
      // Half points per match: an undecided match (winner 0) gives 1 to each side. Otherwise the
      // winner gets 2 and the loser 0. For example, 3 Esferas wins give the Piramides army {3, 0}
      // and 3 losses, and the Esferas army {3, 6} and 3 wins.
      const long long half = winner == 0 ? 1 : (winner == side + 1 ? 2 : 0);
      const Score score{n, half * n};
      st.score += score;
      st.bySize[nodes] += score;
      (winner == 0 ? st.undecided : half == 2 ? st.wins : st.losses) += n;
      if (forfeit == side + 1) st.forfeits += n;
      // Keyed as (own index, opponent's index), so both directions of a pairing are summed, over
      // both sides.
      cross[{sides[side], sides[1 - side]}] += score;
    }
  }
  if (rc != SQLITE_DONE) {
    *problem = lastError(league);
    return false;
  }
  // Each army can come back twice, once for each side it played, which is why the times are added
  // and the most is a running max.
  Statement t(league.db,
              "SELECT piramides, SUM(piramides_turns), SUM(piramides_us), MAX(piramides_most_us) "
              "FROM matches GROUP BY piramides UNION ALL "
              "SELECT esferas, SUM(esferas_turns), SUM(esferas_us), MAX(esferas_most_us) "
              "FROM matches GROUP BY esferas");
  while ((rc = t.step()) == SQLITE_ROW) {
    const auto a = place.find(t.integer(0));
    if (a == place.end()) continue;
    Standing& st = all[a->second];
    st.turns += t.integer(1);
    st.totalUs += t.integer(2);
    st.mostUs = std::max(st.mostUs, t.integer(3));
  }
  if (rc != SQLITE_DONE) {
    *problem = lastError(league);
    return false;
  }

  // The fit, over the armies in label order.
  std::vector<PairTally> pairs;
  int anchor = -1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The anchor is the last army with an empty command, or -1 when there is none.
    if (all[i].army.command.empty()) anchor = static_cast<int>(i);
    // Only pairs with i < j are passed to the fit. `cross[{i, j}]` holds i's half points; j's are
    // games × 2 minus those.
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const auto c = cross.find({i, j});
      if (c == cross.end()) continue;
      pairs.push_back(
          {static_cast<int>(i), static_cast<int>(j), c->second.games, c->second.halfPoints});
    }
  }
  const std::vector<Rating> ratings =
      fitRatings(static_cast<int>(all.size()), pairs, anchor, kBuiltinRating);
  for (std::size_t i = 0; i < all.size(); ++i) all[i].rating = ratings[i];

  // Ranked: rated by rating, then the rest; an old version with no match
  // is left out.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].score.games > 0 || all[i].army.current) order.push_back(i);
  }
  // Rated armies come first, in order of higher rounded Elo. Armies with the same rounded Elo, and
  // all unrated ones, keep their order from `armies`, since the sort is stable.
  std::stable_sort(order.begin(), order.end(), [&all](std::size_t x, std::size_t y) {
    const Rating& a = all[x].rating;
    const Rating& b = all[y].rating;
    if (a.rated != b.rated) return a.rated;
    return a.rated && std::round(a.elo) > std::round(b.elo);
  });
  // Maps each index in `all` to its rank. Crosstable entries for armies left out of `order` are
  // dropped.
  std::map<std::size_t, std::size_t> rank;
  out->armies.clear();
  for (std::size_t i : order) {
    rank[i] = out->armies.size();
    out->armies.push_back(all[i]);
  }
  out->cross.clear();
  for (const auto& [key, score] : cross) {
    if (rank.count(key.first) != 0 && rank.count(key.second) != 0) {
      out->cross[{rank[key.first], rank[key.second]}] = score;
    }
  }
  out->sizes.assign(sizes.begin(), sizes.end());
  out->matches = matches;
  return true;
}

std::string tableText(const Standings& st) {
  // At least 4 wide, so the "army" heading fits.
  std::size_t width = 4;
  for (const Standing& a : st.armies) width = std::max(width, armyLabel(a.army).size());
  std::string text;
  char line[256];
  std::snprintf(line, sizeof line, "%4s  %-*s  %6s  %-13s  %7s  %7s  %8s\n", "rank",
                static_cast<int>(width), "army", "rating", "95 % interval", "matches", "score",
                "forfeits");
  text += line;
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    const Standing& a = st.armies[i];
    // "-" when the army is unrated, "anchor" for an army with an empty command, else the rounded
    // bounds.
    const std::string interval = !a.rating.rated ? "-"
                                 : a.army.command.empty()
                                     ? "anchor"
                                     : rounded(a.rating.low) + " to " + rounded(a.rating.high);
    std::snprintf(line, sizeof line, "%4s  %-*s  %6s  %-13s  %7lld  %7s  %8lld\n",
                  a.rating.rated ? std::to_string(i + 1).c_str() : "-", static_cast<int>(width),
                  armyLabel(a.army).c_str(), a.rating.rated ? rounded(a.rating.elo).c_str() : "-",
                  interval.c_str(), a.score.games, percent(a.score).c_str(), a.forfeits);
    text += line;
  }
  std::snprintf(line, sizeof line,
                "%lld matches. Bradley-Terry ratings by maximum likelihood (a win 1, a loss 0, "
                "undecided 1/2;\na forfeit is a loss), builtin anchored at 1500; 95 %% "
                "intervals from the fit's curvature.\n",
                st.matches);
  text += line;
  // With fewer than two armies there is no pair, so no crosstable is printed.
  if (st.armies.size() < 2) return text;

  // The crosstable: the row's score against the column, the columns
  // numbered as the rows.
  text += "\nscore of each army (row) against each other (column), and their matches:\n";
  std::snprintf(line, sizeof line, "%4s  %-*s", "", static_cast<int>(width), "");
  text += line;
  for (std::size_t j = 0; j < st.armies.size(); ++j) {
    std::snprintf(line, sizeof line, "  %11zu", j + 1);
    text += line;
  }
  text += "\n";
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    std::snprintf(line, sizeof line, "%4zu  %-*s", i + 1, static_cast<int>(width),
                  armyLabel(st.armies[i].army).c_str());
    text += line;
    for (std::size_t j = 0; j < st.armies.size(); ++j) {
      const auto c = st.cross.find({i, j});
      if (c == st.cross.end()) {
        // The diagonal is left blank; a pair that never met shows "-".
        std::snprintf(line, sizeof line, "  %11s", i == j ? "" : "-");
      } else {
        // For example "62.5 % 8": the row's score against the column, then their match count.
        const std::string cell = percent(c->second) + " " + std::to_string(c->second.games);
        std::snprintf(line, sizeof line, "  %11s", cell.c_str());
      }
      text += line;
    }
    // No spaces at the end of a line whose last cell is the army's own.
    text.erase(text.find_last_not_of(' ') + 1);
    text += "\n";
  }
  return text;
}

}  // namespace league
