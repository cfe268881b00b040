// The Velmora army protocol from the program's side: the set-up and each
// turn read from standard input into plain records, the answers written to
// standard output. Knows nothing of the game's code, only the protocol.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace army {

// Red beats green, green beats blue, blue beats red.
enum Role : int { kRed = 0, kGreen = 1, kBlue = 2 };

// The four directions in the protocol's letters; kDirectionLetters[d].
enum Direction : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
constexpr char kDirectionLetters[] = "LRUD";
constexpr int kNoNode = -1;

bool beats(Role role, Role other);
Role counterRole(Role role);  // the role that beats `role`

struct Board {
  int nodeCount = 0;
  int rows = 0;
  int columns = 0;
  int home = 0;  // our home corner: our pieces may not enter it
  int goal = 0;  // the enemy's home corner: a piece of ours there wins
  // The node an open passage leads to, per direction; kNoNode where closed.
  std::vector<std::array<int, 4>> next;
};

struct Piece {
  bool ours = false;
  int index = 0;
  Role role = kRed;
  int node = 0;
  bool alive = false;
  std::string state;  // free, chasing or returning
};

struct Move {
  int piece = 0;
  Direction direction = kLeft;
};

struct Game {
  std::string side;
  int turn = 0;
  int turnTimeMs = 1000;
  // What the engine's set-up said may be drawn in an answer: nothing where
  // it said nothing (an engine that takes no drawings).
  bool drawingsTaken = false;
  int mostShapes = 0;  // marks and arrows
  int mostNotes = 0;
  int mostNoteChars = 0;
  Board board;
  std::vector<Piece> ours;    // by index
  std::vector<Piece> theirs;  // by index
};

enum class Message { kSetUp, kTurn, kEnd };

// Reads one message, up to its `go`, into `game`; kEnd at `end` or at the
// end of the input. The outcomes of our previous turn are passed over: the
// whole state comes every turn, and the hunter needs no more.
Message readMessage(Game& game);

// What a turn draws on the board for the people watching: marks, arrows
// and notes, sent with its moves. They never change the match. Where the
// engine takes no drawings, or past its limits, they are dropped here.
struct Drawings {
  std::vector<std::string> lines;
  int shapes = 0;
  int notes = 0;
};
void mark(const Game& game, Drawings& drawings, int node, const char* colour);
void arrow(const Game& game, Drawings& drawings, int from, int to, const char* colour);
void note(const Game& game, Drawings& drawings, const std::string& text);

void answerReady();
void answerMoves(const std::vector<Move>& moves, const Drawings& drawings);

}  // namespace army
