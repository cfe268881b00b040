// A program's moves judged by the rules a built-in piece steps by: one node
// along an open passage, into an empty node or onto an enemy of the role it
// beats, never onto its own home corner.
#include "armies/armies.h"

namespace armies {

std::vector<OrderOutcome> outcomesPiramides;
std::vector<OrderOutcome> outcomesEsferas;

std::vector<OrderOutcome>& outcomesOf(Side side) {
  return side == Piramides ? outcomesPiramides : outcomesEsferas;
}

const char* orderResultWord(OrderResult result) {
  static constexpr const char* kWords[] = {"moved", "took",   "dead", "wall",
                                           "home",  "friend", "enemy"};
  return kWords[static_cast<int>(result)];
}

OrderOutcome judgeOrder(Side side, const Order& order) {
  OrderOutcome outcome{order, OrderResult::kMoved, -1};
  const Piece& piece = army(side)[static_cast<std::size_t>(order.piece)];
  const board::Board& board = *board::currentBoard();
  const board::Node& from = board.nodes[static_cast<std::size_t>(piece.node)];
  const int to = board::neighbourIndex(piece.node, order.direction, board.columns);
  if (piece.alive != 1) {
    outcome.result = OrderResult::kDead;
  } else if (board::linkToward(from, order.direction) == nullptr) {
    outcome.result = OrderResult::kWall;
  } else if (to == homeCorner(side)) {
    outcome.result = OrderResult::kHome;
  } else {
    const board::Node& node = board.nodes[static_cast<std::size_t>(to)];
    if (node.occupied == 1 && node.occupant->side == side) {
      outcome.result = OrderResult::kFriend;
    } else if (board::acceptsMover(node, piece) == 0) {
      outcome.result = OrderResult::kEnemy;
    } else if (node.occupied == 1) {
      outcome.result = OrderResult::kTook;
      outcome.enemy = node.occupant->index;
    }
  }
  return outcome;
}

}  // namespace armies
