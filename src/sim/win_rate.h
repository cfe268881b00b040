// A win rate's 95 % interval, as velmora-sim's summary and the statistics
// tool both give it.
#pragma once

#include <algorithm>
#include <cmath>

namespace game {

struct RateInterval {
  double low = 0;
  double high = 1;
};

// The 95 % Wilson score interval of a proportion of `successes` in `trials`;
// [0, 1] when there are no trials. Sound near 0 and 1 and for small counts,
// where the normal approximation gives bounds outside [0, 1].
inline RateInterval wilsonInterval(long long successes, long long trials) {
  if (trials <= 0) return RateInterval{};
  constexpr double kZ95 = 1.959963984540054;  // the two-sided normal 95 %
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return RateInterval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace game
