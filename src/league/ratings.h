// Ratings by the Bradley-Terry model, fitted by maximum likelihood over
// every match at once: army i beats army j with probability
// 1 / (1 + 10^((r_j - r_i) / 400)), a win counting 1, a loss 0 and an
// undecided match a half, one army anchored at a given rating. Each pair
// that has met is given one undecided match more, so that an army that won
// every match still has a finite rating. The 95 % intervals come from the
// fit's curvature (the inverse of the observed information at the maximum),
// relative to the anchor, which has none. No randomness: the same results
// give the same ratings.
#pragma once

#include <vector>

namespace league {

// What two armies did against each other, whichever side each played.
struct PairTally {
  int a = 0;
  int b = 0;
  long long games = 0;
  long long halfPoints = 0;  // a's score, in halves
};

struct Rating {
  bool rated = false;  // false: no match links it to the anchor
  double elo = 0;
  double low = 0;
  double high = 0;
};

// Ratings of armies 0..armies-1; an army with no match linking it to
// `anchorArmy` is not rated.
std::vector<Rating> fitRatings(int armies, const std::vector<PairTally>& pairs, int anchorArmy,
                               double anchorElo);

}  // namespace league
