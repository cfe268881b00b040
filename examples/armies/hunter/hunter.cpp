// velmora-army-hunter: a Velmora army that guards its home and runs for the
// goal. An enemy piece that comes near our home corner is hunted by our
// nearest piece of the role that beats it; the guards, the pieces of each
// role nearest home, stay there, take what comes next to them and step out
// of reach; every other piece runs along a shortest passage to the goal,
// taking an enemy it beats on the way and keeping off the nodes next to an
// enemy that beats it. It draws what it means: an arrow from each hunter to
// its prey, a ring on each node it kept a piece off for the danger there,
// and a note of its tasks.
#include <algorithm>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "army_protocol.h"

namespace {

using army::Board;
using army::Game;
using army::Move;
using army::Piece;

constexpr int kFar = 1 << 30;  // the distance of a node that cannot be reached

// Guards kept per role; and the nodes per step of the intruders' zone: an
// enemy piece within nodeCount / kNodesPerZoneStep steps of our home is
// hunted. Measured against the built-in army: fewer guards lose more homes,
// more guards leave too few runners on 120 nodes to break through, and a
// wider zone calls runners back for nothing.
constexpr int kGuardsPerRole = 3;
constexpr int kNodesPerZoneStep = 25;

enum Task : char { kRun, kGuard, kHunt };

// The turn being planned: who stands where as our moves are given, in order.
struct Plan {
  const Board* board = nullptr;
  std::vector<const Piece*> at;  // by node; null where empty
  std::vector<Move> moves;
  std::vector<char> danger;  // by node: a step there was ranked down as threatened
};

struct Hunter {
  const Piece* piece = nullptr;
  std::vector<int> toPrey;  // steps from every node to its prey
};

// Steps from every node to `target` along open passages, never through
// `barred` (our home corner for our own pieces, which may not enter it).
std::vector<int> distancesTo(const Board& board, int target, int barred) {
  std::vector<int> dist(board.nodeCount, kFar);
  std::deque<int> queue{target};
  dist[target] = 0;
  while (!queue.empty()) {
    const int node = queue.front();
    queue.pop_front();
    for (int next : board.next[node]) {
      if (next == army::kNoNode || next == barred || dist[next] != kFar) continue;
      dist[next] = dist[node] + 1;
      queue.push_back(next);
    }
  }
  return dist;
}

// Pieces in order of their distance, then of their index: the same state
// always gives the same order, so the same moves.
void sortNearestFirst(std::vector<const Piece*>& pieces, const std::vector<int>& dist) {
  std::sort(pieces.begin(), pieces.end(), [&dist](const Piece* a, const Piece* b) {
    return std::make_pair(dist[a->node], a->index) < std::make_pair(dist[b->node], b->index);
  });
}

// True when an enemy next to `node` could take `piece` there on its turn.
bool threatened(const Plan& plan, int node, const Piece& piece) {
  for (int next : plan.board->next[node]) {
    if (next == army::kNoNode) continue;
    const Piece* enemy = plan.at[next];
    if (enemy != nullptr && !enemy->ours && army::beats(enemy->role, piece.role)) return true;
  }
  return false;
}

// True when `piece` may not step onto `node`: our home corner, a piece of
// ours, or an enemy it does not beat.
bool blocked(const Plan& plan, int node, const Piece& piece) {
  if (node == plan.board->home) return true;
  const Piece* there = plan.at[node];
  return there != nullptr && (there->ours || !army::beats(piece.role, there->role));
}

void give(Plan& plan, const Piece& piece, int direction) {
  const int node = plan.board->next[piece.node][direction];
  plan.at[piece.node] = nullptr;
  plan.at[node] = &piece;
  plan.moves.push_back({piece.index, static_cast<army::Direction>(direction)});
}

// The best open step of `piece` by `rank` (smaller is better), if it beats
// staying put, which ranks `stay`; a tuple rank compares its fields in turn.
// `rank` is given the node, and whether the step takes an enemy; the enemy
// is off the board while it is ranked, since a taken piece threatens nobody.
template <typename Rank, typename RankStep>
void stepBest(Plan& plan, const Piece& piece, Rank stay, RankStep rank) {
  int best = -1;
  for (int d = 0; d < 4; ++d) {
    const int node = plan.board->next[piece.node][d];
    if (node == army::kNoNode || blocked(plan, node, piece)) continue;
    const Piece* taken = plan.at[node];
    plan.at[node] = nullptr;
    if (threatened(plan, node, piece)) plan.danger[node] = 1;
    const Rank r = rank(node, taken != nullptr);
    plan.at[node] = taken;
    if (r < stay) {
      best = d;
      stay = r;
    }
  }
  if (best >= 0) give(plan, piece, best);
}

// A hunter steps nearer its prey, onto a node out of reach if it can.
void hunt(Plan& plan, const Hunter& hunter) {
  const std::vector<int>& toPrey = hunter.toPrey;
  const Piece& piece = *hunter.piece;
  stepBest(plan, piece, std::make_tuple(toPrey[piece.node], false), [&](int node, bool) {
    return std::make_tuple(toPrey[node], threatened(plan, node, piece));
  });
}

// A guard takes an enemy it beats next to it, or steps out of reach of one
// that beats it, not away from home if it can help it; else it stays.
void guard(Plan& plan, const Piece& piece, const std::vector<int>& toHome) {
  const auto stay = std::make_tuple(threatened(plan, piece.node, piece), true, 0);
  stepBest(plan, piece, stay, [&](int node, bool takes) {
    return std::make_tuple(threatened(plan, node, piece), !takes,
                           std::max(0, toHome[node] - toHome[piece.node]));
  });
}

// A runner takes an enemy it beats next to it; else it steps out of reach
// of the enemies that beat it, then nearer the goal. Staying put competes
// too, so a piece never steps sideways for nothing.
void run(Plan& plan, const Piece& piece, const std::vector<int>& toGoal) {
  const auto stay = std::make_tuple(true, threatened(plan, piece.node, piece), toGoal[piece.node]);
  stepBest(plan, piece, stay, [&](int node, bool takes) {
    return std::make_tuple(!takes, threatened(plan, node, piece), toGoal[node]);
  });
}

// The direction of a step of `piece` onto the goal, or -1.
int stepToGoal(const Plan& plan, const Piece& piece) {
  for (int d = 0; d < 4; ++d) {
    if (plan.board->next[piece.node][d] == plan.board->goal) return d;
  }
  return -1;
}

// Per role, the kGuardsPerRole pieces nearest home (`ours` in that order).
void pickGuards(const std::vector<const Piece*>& ours, std::vector<Task>& tasks) {
  int guards[3] = {0, 0, 0};
  for (const Piece* p : ours) {
    if (guards[p->role] == kGuardsPerRole) continue;
    ++guards[p->role];
    tasks[p->index] = kGuard;
  }
}

// The enemy pieces near our home, nearest first, each given the nearest of
// our pieces of the role that beats it that hunts nothing yet.
std::vector<Hunter> pickHunters(const Game& game, const std::vector<const Piece*>& ours,
                                const std::vector<int>& toHome, std::vector<Task>& tasks) {
  const Board& board = game.board;
  std::vector<const Piece*> intruders;
  for (const Piece& p : game.theirs) {
    if (p.alive && toHome[p.node] <= board.nodeCount / kNodesPerZoneStep) intruders.push_back(&p);
  }
  sortNearestFirst(intruders, toHome);
  std::vector<Hunter> hunters;
  for (const Piece* prey : intruders) {
    Hunter hunter{nullptr, distancesTo(board, prey->node, board.home)};
    std::vector<const Piece*> able;
    for (const Piece* p : ours) {
      const bool free = tasks[p->index] != kHunt && hunter.toPrey[p->node] != kFar;
      if (free && p->role == army::counterRole(prey->role)) able.push_back(p);
    }
    if (able.empty()) continue;
    sortNearestFirst(able, hunter.toPrey);
    hunter.piece = able.front();
    tasks[hunter.piece->index] = kHunt;
    hunters.push_back(std::move(hunter));
  }
  return hunters;
}

std::vector<Move> decide(const Game& game, army::Drawings& drawings) {
  const Board& board = game.board;
  Plan plan;
  plan.board = &board;
  plan.at.assign(board.nodeCount, nullptr);
  plan.danger.assign(board.nodeCount, 0);
  std::vector<const Piece*> ours;
  for (const std::vector<Piece>* side : {&game.ours, &game.theirs}) {
    for (const Piece& p : *side) {
      if (!p.alive) continue;
      plan.at[p.node] = &p;
      if (p.ours) ours.push_back(&p);
    }
  }
  const std::vector<int> toGoal = distancesTo(board, board.goal, board.home);
  const std::vector<int> toHome = distancesTo(board, board.home, army::kNoNode);

  // A piece next to the goal wins at once.
  for (const Piece* p : ours) {
    const int d = stepToGoal(plan, *p);
    if (d < 0) continue;
    army::arrow(game, drawings, p->node, board.goal, "yellow");
    army::note(game, drawings, "piece " + std::to_string(p->index) + " wins");
    return {{p->index, static_cast<army::Direction>(d)}};
  }

  std::vector<Task> tasks(game.ours.size(), kRun);
  sortNearestFirst(ours, toHome);
  pickGuards(ours, tasks);
  const std::vector<Hunter> hunters = pickHunters(game, ours, toHome, tasks);
  for (const Hunter& hunter : hunters) {
    // Its prey is the node its distances are counted from.
    const auto prey = std::find(hunter.toPrey.begin(), hunter.toPrey.end(), 0);
    army::arrow(game, drawings, hunter.piece->node, static_cast<int>(prey - hunter.toPrey.begin()),
                "magenta");
    hunt(plan, hunter);
  }
  for (const Piece* p : ours) {
    if (tasks[p->index] == kGuard) guard(plan, *p, toHome);
  }
  // The runners nearest the goal go first, so that those behind find room.
  sortNearestFirst(ours, toGoal);
  for (const Piece* p : ours) {
    if (tasks[p->index] == kRun) run(plan, *p, toGoal);
  }
  for (int node = 0; node < board.nodeCount; ++node) {
    if (plan.danger[node] != 0) army::mark(game, drawings, node, "orange");
  }
  const long long guards = std::count(tasks.begin(), tasks.end(), kGuard);
  army::note(game, drawings,
             "hunting " + std::to_string(hunters.size()) + ", guarding " + std::to_string(guards) +
                 ", running " +
                 std::to_string(static_cast<long long>(ours.size()) - guards -
                                static_cast<long long>(hunters.size())));
  return plan.moves;
}

}  // namespace

int main() {
  Game game;
  for (;;) {
    const army::Message message = army::readMessage(game);
    if (message == army::Message::kEnd) return 0;
    if (message == army::Message::kSetUp) {
      army::answerReady();
    } else {
      army::Drawings drawings;
      const std::vector<Move> moves = decide(game, drawings);
      army::answerMoves(moves, drawings);
    }
  }
}
