// The fit: Newton's method on the log-likelihood in natural units (a
// rating difference d gives the win probability 1 / (1 + e^-d)), which is
// concave, so that it converges from zero in a few steps whatever the
// results. The pairs' tallies are all it reads, so a fit over 100,000
// matches costs what one over a hundred does.
#include "league/ratings.h"

#include <algorithm>
#include <cmath>

namespace league {

namespace {

constexpr double kEloPerUnit = 400.0 / 2.302585092994046;  // 400 / ln 10
constexpr double kZ95 = 1.959963984540054;
constexpr int kMostSteps = 200;

using Matrix = std::vector<std::vector<double>>;

// The armies linked to the anchor by matches.
std::vector<char> linkedTo(std::size_t count, const std::vector<PairTally>& pairs,
                           std::size_t anchor) {
  std::vector<char> linked(count, 0);
  linked[anchor] = 1;
  for (bool grew = true; grew;) {
    grew = false;
    for (const PairTally& p : pairs) {
      if (p.games <= 0) continue;
      char& a = linked[static_cast<std::size_t>(p.a)];
      char& b = linked[static_cast<std::size_t>(p.b)];
      if (a != b) {
        a = b = 1;
        grew = true;
      }
    }
  }
  return linked;
}

// Solves m x = v for a symmetric positive definite m, by Cholesky; false
// when it is not.
bool solve(const Matrix& m, std::vector<double>& x, const std::vector<double>& v) {
  const std::size_t n = v.size();
  Matrix l(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double sum = m[i][j];
      for (std::size_t k = 0; k < j; ++k) sum -= l[i][k] * l[j][k];
      if (i == j) {
        if (sum <= 0) return false;
        l[i][i] = std::sqrt(sum);
      } else {
        l[i][j] = sum / l[j][j];
      }
    }
  }
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) {
    double sum = v[i];
    for (std::size_t k = 0; k < i; ++k) sum -= l[i][k] * y[k];
    y[i] = sum / l[i][i];
  }
  x.assign(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    double sum = y[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= l[k][i] * x[k];
    x[i] = sum / l[i][i];
  }
  return true;
}

}  // namespace

std::vector<Rating> fitRatings(int armies, const std::vector<PairTally>& pairs, int anchorArmy,
                               double anchorElo) {
  std::vector<Rating> ratings(static_cast<std::size_t>(std::max(armies, 0)));
  if (anchorArmy < 0 || anchorArmy >= armies) return ratings;
  const std::size_t count = ratings.size();
  const auto anchor = static_cast<std::size_t>(anchorArmy);
  const std::vector<char> linked = linkedTo(count, pairs, anchor);
  // Each linked army but the anchor is a variable; kNone marks the others.
  constexpr std::size_t kNone = ~std::size_t{0};
  std::vector<std::size_t> variable(count, kNone);
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (linked[i] != 0 && i != anchor) variable[i] = n++;
  }
  std::vector<double> theta(count, 0);
  Matrix information;
  for (int step = 0; step < kMostSteps && n > 0; ++step) {
    std::vector<double> gradient(n, 0);
    information.assign(n, std::vector<double>(n, 0));
    for (const PairTally& p : pairs) {
      const auto a = static_cast<std::size_t>(p.a);
      const auto b = static_cast<std::size_t>(p.b);
      if (p.games <= 0 || linked[a] == 0) continue;
      const double games = static_cast<double>(p.games) + 1;
      const double score = static_cast<double>(p.halfPoints) / 2 + 0.5;
      const double win = 1 / (1 + std::exp(theta[b] - theta[a]));
      const double pull = score - games * win;
      const double weight = games * win * (1 - win);
      const std::size_t va = variable[a];
      const std::size_t vb = variable[b];
      if (va != kNone) {
        gradient[va] += pull;
        information[va][va] += weight;
      }
      if (vb != kNone) {
        gradient[vb] -= pull;
        information[vb][vb] += weight;
      }
      if (va != kNone && vb != kNone) {
        information[va][vb] -= weight;
        information[vb][va] -= weight;
      }
    }
    std::vector<double> move;
    if (!solve(information, move, gradient)) break;
    double largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (variable[i] == kNone) continue;
      // A step held to 3 units (about 520 points) keeps the first steps of
      // a one-sided league from overshooting.
      const double d = std::clamp(move[variable[i]], -3.0, 3.0);
      theta[i] += d;
      largest = std::max(largest, std::fabs(d));
    }
    if (largest < 1e-12) break;
  }
  // The covariance's diagonal: the inverse information, a column at a time.
  for (std::size_t i = 0; i < count; ++i) {
    Rating& r = ratings[i];
    if (linked[i] == 0) continue;
    r.rated = true;
    r.elo = anchorElo + theta[i] * kEloPerUnit;
    r.low = r.high = r.elo;
    if (variable[i] == kNone) continue;
    std::vector<double> unit(n, 0);
    unit[variable[i]] = 1;
    std::vector<double> column;
    if (!solve(information, column, unit)) continue;
    const double half = kZ95 * std::sqrt(column[variable[i]]) * kEloPerUnit;
    r.low = r.elo - half;
    r.high = r.elo + half;
  }
  return ratings;
}

}  // namespace league
