// Reading the engine's messages line by line and writing the answers. Lines
// and trailing fields this version does not know are passed over, as the
// protocol asks, so that a later engine's additions break nothing.
#include "army_protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace army {

namespace {

// Indexed by Role value, so the order must stay kRed, kGreen, kBlue for roleOf to give back the
// matching enum.
constexpr const char* kRoleWords[] = {"red", "green", "blue"};

// The line's words, split at spaces, in place.
std::vector<char*> splitWords(char* line) {
  std::vector<char*> words;
  // strtok keeps its place in hidden static state, so the whole line is split before any other
  // strtok call, and the words point into `line` itself, valid only until the next read overwrites
  // it.
  for (char* word = std::strtok(line, " \t\r\n"); word != nullptr;
       word = std::strtok(nullptr, " \t\r\n")) {
    words.push_back(word);
  }
  return words;
}

Role roleOf(const char* word) {
  for (int r = kRed; r <= kBlue; ++r) {
    if (std::strcmp(word, kRoleWords[r]) == 0) return static_cast<Role>(r);
  }
  // An unknown role word reads as kRed instead of failing, so a piece line with a role this code
  // does not know is still taken.
  return kRed;
}

// atoi gives 0 for text that is not a number, so a malformed field reads as index or node 0.
int number(const char* word) { return std::atoi(word); }

// "node I L R U D": the passages of one node.
void readNode(Board& board, const std::vector<char*>& words) {
  const int node = number(words[1]);
  // Out-of-range node numbers are skipped; this also keeps board.next indexing in bounds, sized by
  // the last board line.
  if (node < 0 || node >= board.nodeCount) return;
  // Offsets in Direction order L, R, U, D for nodes numbered row by row: with 10 columns, node 23
  // leads U to 13 and D to 33.
  const int steps[] = {-1, 1, -board.columns, board.columns};
  for (std::size_t w = 2; w < words.size(); ++w) {
    const char* letter = std::strchr(kDirectionLetters, words[w][0]);
    // strchr also matches the terminating null of "LRUD", which would give index 4, past steps;
    // the empty-word test excludes that.
    if (letter == nullptr || words[w][0] == '\0') continue;
    const int d = static_cast<int>(letter - kDirectionLetters);
    const int next = node + steps[d];
    // A target off the board is dropped, leaving that passage kNoNode as the board line set it.
    if (next >= 0 && next < board.nodeCount) board.next[node][d] = next;
  }
}

// "piece SIDE I ROLE NODE alive|dead STATE".
void readPiece(Game& game, const std::vector<char*>& words) {
  // Shorter piece lines are ignored; fields after the seventh are passed over.
  if (words.size() < 7) return;
  Piece piece;
  // Compares with the word from the last side line; before one arrives, game.side is empty and no
  // non-empty SIDE matches it.
  piece.ours = game.side == words[1];
  piece.index = number(words[2]);
  piece.role = roleOf(words[3]);
  piece.node = number(words[4]);
  piece.alive = std::strcmp(words[5], "alive") == 0;
  piece.state = words[6];
  std::vector<Piece>& side = piece.ours ? game.ours : game.theirs;
  if (piece.index < 0 || piece.node < 0 || piece.node >= game.board.nodeCount) return;
  // Grows the side so a piece sits at its own index; gaps are default Pieces, which are not alive.
  if (static_cast<int>(side.size()) <= piece.index) side.resize(piece.index + 1);
  side[piece.index] = piece;
}

}  // namespace

// With kRed 0, kGreen 1, kBlue 2: red beats green since (0+1)%3 is 1, and blue beats red since
// (2+1)%3 is 0.
bool beats(Role role, Role other) { return (role + 1) % 3 == other; }

// The role one before in the cycle: counterRole(kGreen) is kRed, and beats(kRed, kGreen) holds.
Role counterRole(Role role) { return static_cast<Role>((role + 2) % 3); }

Message readMessage(Game& game) {
  // Stays kTurn unless the set-up key comes before go.
  Message kind = Message::kTurn;
  // Static so getline reuses and grows one buffer across calls; nothing in game points into it,
  // since side and state are copied into strings.
  static char* line = nullptr;
  static std::size_t room = 0;
  while (getline(&line, &room, stdin) != -1) {
    const std::vector<char*> words = splitWords(line);
    if (words.empty()) continue;
    const std::string key = words[0];
    // Each branch checks fields before indexing, so a known key with too few fields is passed over
    // like an unknown line.
    const std::size_t fields = words.size() - 1;
    // Nothing in game is cleared between messages: values not sent again keep what an earlier
    // message set.
    if (key == "go") return kind;
    if (key == "end") return Message::kEnd;
    if (key == "velmora") {
      kind = Message::kSetUp;
    } else if (key == "turn" && fields >= 1) {
      game.turn = number(words[1]);
    } else if (key == "side" && fields >= 1) {
      game.side = words[1];
    } else if (key == "turntime" && fields >= 1) {
      game.turnTimeMs = number(words[1]);
    } else if (key == "drawings" && fields >= 3) {
      game.drawingsTaken = true;
      game.mostShapes = number(words[1]);
      game.mostNotes = number(words[2]);
      game.mostNoteChars = number(words[3]);
    } else if (key == "board" && fields >= 3) {
      game.board.nodeCount = number(words[1]);
      game.board.rows = number(words[2]);
      game.board.columns = number(words[3]);
      // Closes every passage; node lines read after it open them, so a board line must come before
      // its node lines.
      game.board.next.assign(game.board.nodeCount, {kNoNode, kNoNode, kNoNode, kNoNode});
    } else if (key == "home" && fields >= 1) {
      game.board.home = number(words[1]);
    } else if (key == "goal" && fields >= 1) {
      game.board.goal = number(words[1]);
    } else if (key == "node" && fields >= 1) {
      readNode(game.board, words);
    } else if (key == "piece") {
      readPiece(game, words);
    }
  }
  // End of input or a read error ends the match as end does.
  return Message::kEnd;
}

void answerReady() {
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
}

void mark(const Game& game, Drawings& drawings, int node, const char* colour) {
  // Checked with == from zero up, so a limit of 0 lets nothing be drawn.
  if (!game.drawingsTaken || drawings.shapes == game.mostShapes) return;
  ++drawings.shapes;
  drawings.lines.push_back("mark " + std::to_string(node) + " " + colour);
}

void arrow(const Game& game, Drawings& drawings, int from, int to, const char* colour) {
  if (!game.drawingsTaken || drawings.shapes == game.mostShapes) return;
  ++drawings.shapes;
  drawings.lines.push_back("arrow " + std::to_string(from) + " " + std::to_string(to) + " " +
                           colour);
}

void note(const Game& game, Drawings& drawings, const std::string& text) {
  if (!game.drawingsTaken || drawings.notes == game.mostNotes) return;
  ++drawings.notes;
  // substr keeps the whole text when it is shorter than the limit.
  drawings.lines.push_back("note " + text.substr(0, static_cast<std::size_t>(game.mostNoteChars)));
}

void answerMoves(const std::vector<Move>& moves, const Drawings& drawings) {
  for (const Move& move : moves) {
    // Moves go first, then drawings, then done; the flush sends the answer at once through a
    // buffered pipe.
    std::printf("move %d %c\n", move.piece, kDirectionLetters[move.direction]);
  }
  for (const std::string& line : drawings.lines) std::printf("%s\n", line.c_str());
  std::fputs("done\n", stdout);
  std::fflush(stdout);
}

}  // namespace army
