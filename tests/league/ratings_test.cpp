// The league's arithmetic: the Bradley-Terry fit recovers made-up strengths
// within its intervals, and those intervals hold the truth about as often
// as they say; a league of one-sided results still gets finite ratings; and
// the programs' answers come back from their compact bytes as they went in,
// while damaged bytes are refused.
#include "league/ratings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "league/move_codec.h"

namespace {

// Results of `games` matches for every pair of armies of the given ratings,
// drawn from the model itself, with a share of undecided matches that keeps
// each expected score the model's.
std::vector<league::PairTally> madeUpLeague(const std::vector<double>& elo, int games,
                                            double undecided, std::mt19937_64& random) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<league::PairTally> pairs;
  for (std::size_t a = 0; a < elo.size(); ++a) {
    for (std::size_t b = a + 1; b < elo.size(); ++b) {
      const double p = 1 / (1 + std::pow(10, (elo[b] - elo[a]) / 400));
      // P(win | decided) such that the expected score stays p.
      const double d = std::min(undecided, 2 * std::min(p, 1 - p));
      const double win = (p - d / 2) / (1 - d);
      league::PairTally t{static_cast<int>(a), static_cast<int>(b), games, 0};
      for (int g = 0; g < games; ++g) {
        if (u(random) < d) {
          t.halfPoints += 1;
        } else if (u(random) < win) {
          t.halfPoints += 2;
        }
      }
      pairs.push_back(t);
    }
  }
  return pairs;
}

TEST(Ratings, TheFitRecoversMadeUpStrengthsWithinItsIntervals) {
  const std::vector<double> truth = {1500, 1300, 1650, 1800, 1450, 1200};
  std::mt19937_64 random(20261214);
  const std::vector<league::PairTally> pairs = madeUpLeague(truth, 600, 0.1, random);
  const std::vector<league::Rating> r = league::fitRatings(6, pairs, 0, 1500);
  ASSERT_EQ(r.size(), truth.size());
  EXPECT_TRUE(r[0].rated);
  EXPECT_DOUBLE_EQ(r[0].elo, 1500);
  for (std::size_t i = 1; i < truth.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(r[i].rated);
    EXPECT_LE(r[i].low, truth[i]);
    EXPECT_GE(r[i].high, truth[i]);
    // 600 matches a pair pin a rating down to a few tens of points.
    EXPECT_LT(r[i].high - r[i].low, 80);
    EXPECT_GT(r[i].high - r[i].low, 10);
  }
}

// Over many made-up leagues the 95 % intervals hold the true rating about
// 95 % of the time: they are neither too narrow nor far too wide.
TEST(Ratings, TheIntervalsHoldTheTruthAboutAsOftenAsTheySay) {
  const std::vector<double> truth = {1500, 1420, 1610, 1550};
  std::mt19937_64 random(7);
  int held = 0;
  int intervals = 0;
  for (int league = 0; league < 300; ++league) {
    const std::vector<league::Rating> r =
        league::fitRatings(4, madeUpLeague(truth, 120, 0.05, random), 0, 1500);
    for (std::size_t i = 1; i < truth.size(); ++i) {
      ++intervals;
      held += r[i].low <= truth[i] && truth[i] <= r[i].high;
    }
  }
  const double share = static_cast<double>(held) / intervals;
  EXPECT_GT(share, 0.92) << held << " of " << intervals;
  EXPECT_LT(share, 0.985) << held << " of " << intervals;
}

// An army that won every match, and one that lost every match, still get
// finite ratings in the right order; an army no match links to the anchor
// is not rated.
TEST(Ratings, OneSidedResultsGiveFiniteRatingsAndAnUnlinkedArmyNone) {
  const std::vector<league::PairTally> pairs = {
      {0, 1, 40, 80},  // 1 lost every match to the anchor
      {0, 2, 40, 0},   // 2 won every match against it
      {1, 2, 40, 0},
      {0, 3, 40, 40},
  };
  const std::vector<league::Rating> r = league::fitRatings(5, pairs, 0, 1500);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(r[i].rated) << i;
    EXPECT_TRUE(std::isfinite(r[i].elo) && std::isfinite(r[i].low) && std::isfinite(r[i].high));
  }
  EXPECT_GT(r[2].elo, 1900);
  EXPECT_LT(r[1].elo, 1100);
  EXPECT_NEAR(r[3].elo, 1500, 1e-6);
  EXPECT_LT(r[3].low, 1500);
  EXPECT_GT(r[3].high, 1500);
  EXPECT_FALSE(r[4].rated);
}

TEST(MoveCodec, AnswersComeBackAsTheyWentIn) {
  std::mt19937 random(3);
  league::Answers answers;
  long long turn = 0;
  for (int i = 0; i < 300; ++i) {
    turn += 1 + static_cast<long long>(random() % 3);
    game::ProgramTurn t;
    const int moves = static_cast<int>(random() % 103);
    for (int m = 0; m < moves; ++m) {
      t.orders.push_back(
          {static_cast<int>(random() % 102), static_cast<board::Direction>(1 + random() % 4)});
    }
    answers.emplace_back(turn, t);
  }
  // Drawings of each kind with the answers.
  answers[1].second.drawings = {{player::DrawingKind::kMark, 45, 0, 2, ""},
                                {player::DrawingKind::kArrow, 3, 509, 1, ""},
                                {player::DrawingKind::kNote, 0, 0, 0, "going for the corner"}};
  answers.back().second.orders.clear();
  answers.back().second.fault = player::Fault::kTimeout;
  const std::string bytes = league::encodeAnswers(answers);
  league::Answers back;
  ASSERT_TRUE(league::decodeAnswers(bytes, &back));
  ASSERT_EQ(back.size(), answers.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(back[i].first, answers[i].first);
    EXPECT_EQ(back[i].second.fault, answers[i].second.fault);
    EXPECT_EQ(back[i].second.drawings, answers[i].second.drawings);
    ASSERT_EQ(back[i].second.orders.size(), answers[i].second.orders.size());
    for (std::size_t m = 0; m < answers[i].second.orders.size(); ++m) {
      EXPECT_EQ(back[i].second.orders[m].piece, answers[i].second.orders[m].piece);
      EXPECT_EQ(back[i].second.orders[m].direction, answers[i].second.orders[m].direction);
    }
  }
  // None at all, too.
  ASSERT_TRUE(league::decodeAnswers(league::encodeAnswers({}), &back));
  EXPECT_TRUE(back.empty());
}

TEST(MoveCodec, DamagedBytesAreRefusedOrReadSafely) {
  league::Answers answers;
  for (long long turn = 1; turn < 60; turn += 2) {
    game::ProgramTurn t;
    for (int p = 0; p < 20; ++p) t.orders.push_back({p, board::Left});
    answers.emplace_back(turn, t);
  }
  const std::string bytes = league::encodeAnswers(answers);
  league::Answers back;
  EXPECT_FALSE(league::decodeAnswers("", &back));
  EXPECT_FALSE(league::decodeAnswers(std::string(1, '\x07') + bytes.substr(1), &back));
  EXPECT_FALSE(league::decodeAnswers(bytes.substr(0, bytes.size() / 2), &back));
  // A plain record whose count of moves runs past its end.
  EXPECT_FALSE(league::decodeAnswers(std::string("\x00\x01\xff\x7f", 4), &back));
  // Every byte flipped in turn: refused, or read as some answers, never a crash.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    league::decodeAnswers(damaged, &back);
    for (const auto& [turn, answer] : back) {
      EXPECT_GT(turn, 0);
      for (const armies::Order& o : answer.orders) {
        EXPECT_GE(o.direction, board::Left);
        EXPECT_LE(o.direction, board::Down);
      }
    }
  }
}

}  // namespace
