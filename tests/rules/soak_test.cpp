// Whole matches for every node count with several seeds and speeds, played
// through the frame logic as velmora-sim plays them, with the invariants of
// the board, the armies and the lists checked after every finished move.
// Built with AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "armies/armies.h"
#include "board/board_local.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "state/game_state.h"
#include "state/random.h"
#include "test_support.h"

namespace {

using armies::Piece;

// Returns the first broken invariant, or an empty string.
std::string brokenInvariant(bool moveUnderWay) {
  // The board and node count are read fresh on each call, so the checks always apply to whatever
  // board the frame logic is using at that moment.
  const board::Board& b = *board::currentBoard();
  const int n = game::nodeCount();
  const int c = b.columns;
  // Each army is expected to hold one fifth of the node count, rounded down. For example, 120
  // nodes give 24 pieces a side and 125 nodes give 25. The same bound limits every list entry
  // below.
  const std::size_t pieces = static_cast<std::size_t>(n / 5);

  for (int i = 0; i < n; ++i) {
    const board::Node& node = b.nodes[i];
    for (board::Direction d : board::kAllDirections) {
      const board::Node* other = board::linkToward(node, d);
      if (other == nullptr) continue;
      // A link is flagged when it leaves the grid across an edge. With 12 columns, node 12 has i %
      // c == 0, so it may have no Left link, and nodes 108 to 119 may have no Down link.
      const bool offGrid = (d == board::Left && i % c == 0) ||
                           (d == board::Right && i % c == c - 1) || (d == board::Up && i < c) ||
                           (d == board::Down && i >= n - c);
      // Every passage must lead to the grid neighbour in that direction, and that neighbour must
      // link straight back, so passages are always two-way.
      if (offGrid || other != &b.nodes[board::neighbourIndex(i, d, c)] ||
          board::linkToward(*other, board::opposite(d)) != &node) {
        return "passage of node " + std::to_string(i) + " towards " + std::to_string(d);
      }
    }
    // This is the node-side half of the occupancy rule. A marked node must name a live piece that
    // records this node as its own.
    if (node.occupied == 1 &&
        (node.occupant == nullptr || node.occupant->alive != 1 || node.occupant->node != i)) {
      return "node " + std::to_string(i) + " is marked by a piece that is not standing on it";
    }
  }

  for (armies::Side side : {armies::Piramides, armies::Esferas}) {
    const std::vector<Piece>& army = armies::army(side);
    if (army.size() != pieces) return "army size";
    for (const Piece& p : army) {
      const std::string who = (side == armies::Piramides ? "P" : "E") + std::to_string(p.index);
      if (p.node < 0 || p.node >= n) return who + " off the board";
      // The home-corner test comes before the alive check, so it also holds for dead pieces. Only
      // this test and the range test apply to the dead.
      if (p.node == armies::homeCorner(side)) return who + " on its own home corner";
      if (p.alive != 1) continue;
      // This is the piece-side half of occupancy. Together with the node check above, marks and
      // pieces must agree in both directions.
      if (b.nodes[p.node].occupied != 1 || b.nodes[p.node].occupant != &p) {
        return who + " stands on a node not marked with it";
      }
      // Only the piece currently being moved, and only while a move is under way, may stand
      // between node centres.
      const bool moving = moveUnderWay && game::currentPiece() == &p;
      // Centres lie 16 units apart. For example, with 12 columns, node 25 sits at x = 16 and z =
      // 32.
      if (!moving && (p.x != 16.0f * static_cast<float>(p.node % c) ||
                      p.z != 16.0f * static_cast<float>(p.node / c))) {
        return who + " stands off its node's centre";
      }
      // A chaser must point at a piece of the other side, and that piece's aux record must carry
      // the hunted mark.
      if (p.state == armies::Chasing) {
        if (p.target == nullptr || p.target->side == side) return who + " chases no enemy";
        if (armies::auxOf(p.target->side)[p.target->index].hunted != 1) {
          return who + " chases a piece that is not marked hunted";
        }
      }
    }
  }

  // Each list is paired with the length counter kept beside it, so a vector and its count that
  // drift apart are caught.
  const struct {
    const std::vector<int>& list;
    int length;
    const char* name;
  } lists[] = {
      {game::squadListPiramides, game::squadSizePiramides(), "Piramides squad"},
      {game::squadListEsferas, game::squadSizeEsferas(), "Esferas squad"},
      {game::chaseListPiramides, game::chaseCountPiramides(), "Piramides chase"},
      {game::chaseListEsferas, game::chaseCountEsferas(), "Esferas chase"},
  };
  for (const auto& l : lists) {
    if (static_cast<int>(l.list.size()) != l.length) return std::string(l.name) + " list length";
    // An entry of -1 marks an empty slot. Any other entry must be a piece index below the army
    // size.
    for (int entry : l.list) {
      if (entry < -1 || entry >= static_cast<int>(pieces))
        return std::string(l.name) + " list entry";
    }
  }
  return "";
}

struct MatchResult {
  int turns = 0;
  int moves = 0;
  game::GamePhase phase = game::Playing;
};

// Plays one match to its end (or maxTurns), checking after every finished move.
MatchResult playChecked(int maxTurns) {
  MatchResult result;
  game::startMatch();
  std::string broken = brokenInvariant(false);
  EXPECT_EQ(broken, "") << "after set-up";
  for (;;) {
    const int before = game::moveState();
    game::runFrameLogic();
    // A move counts as finished on the frame where the move state goes from 1 to -1.
    const bool finished = before == 1 && game::moveState() == -1;
    // The end of a turn, when the match waits for Enter, is also a checkpoint, and it is counted
    // in moves as well.
    if (finished || game::awaitingEnter() == 1) {
      ++result.moves;
      // The current move state is passed on, so a piece still travelling is not required to stand
      // on a node centre.
      broken = brokenInvariant(game::moveState() == 1);
      if (!broken.empty()) {
        ADD_FAILURE() << broken << " (turn " << result.turns + 1 << ")";
        return result;
      }
    }
    if (game::awaitingEnter() == 0) continue;
    ++result.turns;
    result.phase = game::gamePhase();
    // The match stops once a side has won or the turn cap is reached. Otherwise Enter starts the
    // next turn.
    if (result.phase != game::Playing || result.turns == maxTurns) return result;
    game::pressEnter();
  }
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, WholeMatchesKeepEveryInvariant) {
  const int nodes = GetParam();
  const struct {
    std::uint32_t seed;
    float speed;
  } runs[] = {{1, 1}, {0x9e3779b9u, 4}, {20261207u, 16}};
  int decided = 0;
  for (const auto& run : runs) {
    testing_support::resetAll(nodes, run.seed);
    game::setGamePhase(game::NodeEntry);
    game::setMoveSpeed(run.speed);
    for (int match = 0; match < 2; ++match) {
      const MatchResult r = playChecked(2000);
      // The test stops at the first failure, so one broken state does not produce a cascade of
      // later reports.
      if (::testing::Test::HasFailure()) return;
      EXPECT_GT(r.moves, 0);
      decided += r.phase != game::Playing;
    }
    board::releaseTrails();
  }
  // At least one of the six matches must end with a winner rather than at the turn cap.
  EXPECT_GT(decided, 0) << "no match of " << nodes << " nodes was won";
}

// A name read from a buffer exactly as long as it is, as a command line hands
// it over: AddressSanitizer stops the test at any read past its end.
TEST(MatchNames, AreReadWithinTheirBytes) {
  // Only the nine-character text gives a buffer of 10 bytes, so it is the only one expected to
  // parse. The others give buffers of 9, 11, 8 and 1 bytes.
  for (const char* text : {"0a1b2c3d", "0a1b2c3dP", "0a1b2c3dPE", "0a1b2c3", ""}) {
    const std::size_t size = std::strlen(text) + 1;
    // The heap buffer is exactly the length of the text plus its terminator, so any read past the
    // end falls outside the allocation.
    const std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), text, size);
    game::MatchName name;
    EXPECT_EQ(game::parseMatchName(exact.get(), &name), size == 10) << text;
  }
}

// The range covers 120, 135 and so on up to 510, which is 27 node counts. The upper bound 511 is
// excluded.
INSTANTIATE_TEST_SUITE_P(EveryNodeCount, Soak, ::testing::Range(120, 511, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Nodes" + std::to_string(info.param);
                         });

}  // namespace
