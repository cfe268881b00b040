// Pointers between the records (a chaser's target, a node's occupant, the
// piece acting) are held as piece references, so that a snapshot put back
// into the live arrays points into them and never into its own copies.
#include "match/rules_snapshot.h"

#include <cstring>

#include "armies/sides.h"
#include "state/checks.h"
#include "state/random.h"

namespace game {

namespace {

// Maps the index used by every two-slot array of the snapshot to its side: 0 is Piramides, 1 is
// Esferas.
constexpr armies::Side kSides[2] = {armies::Piramides, armies::Esferas};

// A null pointer becomes side 0, the PieceRef default. Any other piece is named by its own side
// and index fields, so those fields must give its place in its army.
PieceRef refOf(const armies::Piece* piece) {
  if (piece == nullptr) return {};
  return {piece->side, piece->index};
}

// Resolves into the live army, not into any copy. It must therefore run only after that army has
// been put back. Side 0 gives null, and an index past the army's end fails the check.
armies::Piece* pieceOf(const PieceRef& ref) {
  if (ref.side == 0) return nullptr;
  std::vector<armies::Piece>& army = armies::army(static_cast<armies::Side>(ref.side));
  VELMORA_CHECK(ref.index >= 0 && static_cast<std::size_t>(ref.index) < army.size(),
                "a snapshot names a piece its army does not have");
  return &army[static_cast<std::size_t>(ref.index)];
}

// FNV-1a over the values, in the order they are given.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  // Each value is fed as its 8 bytes, lowest first, whatever its type: 1 feeds the bytes 1, 0, 0,
  // 0, 0, 0, 0, 0.
  void add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      value ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
      value *= 1099511628211ull;
    }
  }
  // A float is fed by its bit pattern, copied out with memcpy. The same stored value therefore
  // always gives the same digest, and 0.0 and -0.0 give different ones.
  void add(float v) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v, "a float of 32 bits");
    std::memcpy(&bits, &v, sizeof bits);
    add(static_cast<std::int64_t>(bits));
  }
  // The null reference is fed as the pair (0, 0).
  void add(const PieceRef& ref) {
    add(static_cast<std::int64_t>(ref.side));
    add(static_cast<std::int64_t>(ref.index));
  }
  template <typename T>
  void addAll(const std::vector<T>& values) {
    add(static_cast<std::int64_t>(values.size()));
    for (const T& v : values) add(static_cast<std::int64_t>(v));
  }
};

}  // namespace

// Fills `s` in place. Each copied piece has its target pointer cleared and kept as a reference in
// `targets`, so the snapshot holds no pointer into the live armies.
void takeRulesSnapshot(RulesSnapshot& s) {
  const board::Board* board = board::currentBoard();
  VELMORA_CHECK(board != nullptr, "a snapshot of a match before any was set up");
  s.board = board;
  s.phase = gamePhase();
  s.matchRunning = matchRunning();
  s.awaitingEnter = awaitingEnter();
  s.turnSide = turnSide();
  s.turnStage = turnStage();
  s.squadCursor = squadCursor();
  s.currentPiece = refOf(currentPiece());
  s.moveState = moveState();
  s.moveDirection = moveDirection();
  s.piecesShown = piecesShown();
  for (int i = 0; i < 2; ++i) {
    const armies::Side side = kSides[i];
    s.squadSizes[i] = armies::squadSizeOf(side);
    s.chaseCounts[i] = armies::chaseCountOf(side);
    s.squadLists[i] = armies::squadListOf(side);
    s.chaseLists[i] = armies::chaseListOf(side);
    s.armies[i] = armies::army(side);
    s.aux[i] = armies::auxOf(side);
    s.targets[i].resize(s.armies[i].size());
    for (std::size_t p = 0; p < s.armies[i].size(); ++p) {
      s.targets[i][p] = refOf(s.armies[i][p].target);
      s.armies[i][p].target = nullptr;
    }
  }
  // Both node arrays take the board's node count, one entry per node.
  s.occupied.resize(board->nodes.size());
  s.occupants.resize(board->nodes.size());
  for (std::size_t n = 0; n < board->nodes.size(); ++n) {
    s.occupied[n] = board->nodes[n].occupied;
    s.occupants[n] = refOf(board->nodes[n].occupant);
  }
  s.random = randomState();
  s.search = board::searchFlags();
  s.turnsPlayed = turnsPlayed();
  s.forfeitSide = forfeitSide();
  s.outcomes[0] = armies::outcomesPiramides;
  s.outcomes[1] = armies::outcomesEsferas;
}

RulesSnapshot takeRulesSnapshot() {
  RulesSnapshot s;
  takeRulesSnapshot(s);
  return s;
}

// The armies are put back before anything that names a piece. The node occupants and the current
// piece then resolve into the restored arrays. A snapshot taken on another board fails the check.
void restoreRulesSnapshot(const RulesSnapshot& s) {
  board::Board* board = board::currentBoard();
  VELMORA_CHECK(board == s.board, "a snapshot put back on another board than its own");
  setGamePhase(s.phase);
  setMatchRunning(s.matchRunning);
  setAwaitingEnter(s.awaitingEnter);
  setTurnSide(s.turnSide);
  setTurnStage(s.turnStage);
  setSquadCursor(s.squadCursor);
  setMoveState(s.moveState);
  setMoveDirection(s.moveDirection);
  setPiecesShown(s.piecesShown);
  for (int i = 0; i < 2; ++i) {
    const armies::Side side = kSides[i];
    armies::setSquadSizeOf(side, s.squadSizes[i]);
    armies::setChaseCountOf(side, s.chaseCounts[i]);
    armies::squadListOf(side) = s.squadLists[i];
    armies::chaseListOf(side) = s.chaseLists[i];
    armies::army(side) = s.armies[i];
    armies::auxOf(side) = s.aux[i];
  }
  // The targets once both armies are back, as a target lies in the other.
  for (int i = 0; i < 2; ++i) {
    std::vector<armies::Piece>& army = armies::army(kSides[i]);
    for (std::size_t p = 0; p < army.size(); ++p) army[p].target = pieceOf(s.targets[i][p]);
  }
  // This runs after the armies are back, so each occupant points into them.
  for (std::size_t n = 0; n < board->nodes.size(); ++n) {
    board->nodes[n].occupied = s.occupied[n];
    board->nodes[n].occupant = pieceOf(s.occupants[n]);
  }
  setCurrentPiece(pieceOf(s.currentPiece));
  // The generator is set from the value randomState gave at the snapshot, so the rolls that follow
  // are the ones that followed then.
  seedRandom(s.random);
  board::setSearchFlags(s.search);
  setTurnsPlayed(s.turnsPlayed);
  setForfeitSide(s.forfeitSide);
  armies::outcomesPiramides = s.outcomes[0];
  armies::outcomesEsferas = s.outcomes[1];
}

// Neither the board pointer nor matchRunning is fed in. The other scalars go first, then each
// side's lists, pieces and marks, then the nodes, the generator, the search flags and the program
// outcomes.
std::uint64_t rulesDigest(const RulesSnapshot& s) {
  Digest d;
  for (int v : {static_cast<int>(s.phase), s.awaitingEnter, s.turnSide, s.turnStage, s.squadCursor,
                s.moveState, s.moveDirection, s.piecesShown}) {
    d.add(static_cast<std::int64_t>(v));
  }
  d.add(s.currentPiece);
  for (int i = 0; i < 2; ++i) {
    d.add(static_cast<std::int64_t>(s.squadSizes[i]));
    d.add(static_cast<std::int64_t>(s.chaseCounts[i]));
    d.addAll(s.squadLists[i]);
    d.addAll(s.chaseLists[i]);
    // For each piece: its position as floats, its integer fields and its hunted mark, then its
    // target as a reference. The cleared pointer is not fed.
    for (std::size_t p = 0; p < s.armies[i].size(); ++p) {
      const armies::Piece& piece = s.armies[i][p];
      d.add(piece.x);
      d.add(piece.z);
      for (int v :
           {piece.postNode, piece.index, static_cast<int>(piece.side), static_cast<int>(piece.role),
            piece.node, piece.alive, static_cast<int>(piece.backDirection), piece.inSquad,
            static_cast<int>(piece.state), s.aux[i][p].hunted}) {
        d.add(static_cast<std::int64_t>(v));
      }
      d.add(s.targets[i][p]);
    }
  }
  // Every node's occupied flag is fed, with the count of nodes first.
  d.addAll(s.occupied);
  for (std::size_t n = 0; n < s.occupants.size(); ++n) {
    // Whom a node names matters only while it is occupied.
    if (s.occupied[n] != 0) d.add(s.occupants[n]);
  }
  d.add(static_cast<std::int64_t>(s.random));
  d.add(static_cast<std::int64_t>(s.search.searchSide));
  d.add(static_cast<std::int64_t>(s.search.forbidReversal));
  d.add(static_cast<std::int64_t>(s.search.targetFound));
  d.add(static_cast<std::int64_t>(s.turnsPlayed));
  d.add(static_cast<std::int64_t>(s.forfeitSide));
  // Each side's outcomes are prefixed with their count, so the outcomes cannot shift from one side
  // into the other.
  for (const std::vector<armies::OrderOutcome>& outcomes : s.outcomes) {
    d.add(static_cast<std::int64_t>(outcomes.size()));
    for (const armies::OrderOutcome& o : outcomes) {
      for (int v : {o.order.piece, static_cast<int>(o.order.direction), static_cast<int>(o.result),
                    o.enemy}) {
        d.add(static_cast<std::int64_t>(v));
      }
    }
  }
  return d.value;
}

}  // namespace game
