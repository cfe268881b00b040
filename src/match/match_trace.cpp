// The trace lines, read from the state the rules leave behind.
#include "match/match_trace.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <string>

#include "armies/sides.h"
#include "board/board.h"
#include "match/army_book.h"
#include "match/match_control.h"
#include "player/protocol.h"
#include "state/checks.h"
#include "state/game_state.h"

namespace game {

namespace {

// Side names by armies::Side, with 0 for no side: the winner of an undecided match.
constexpr const char* kTraceSideNames[] = {"none", "PIRAMIDES", "ESFERAS"};

void appendNumber(std::string& line, int value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, end.ptr);
}

// Written by hand rather than by printf: these lines are most of a trace,
// and of the time it takes to write or to check one.
void tracePieces(std::string& line, char label, const std::vector<armies::Piece>& pieces) {
  line.assign(1, label);
  for (const armies::Piece& p : pieces) {
    line += ' ';
    appendNumber(line, p.node);
    line += ',';
    appendNumber(line, p.alive);
    line += ',';
    appendNumber(line, static_cast<int>(p.state));
  }
  line += '\n';
}

// Who plays a side, by armies::playedByProgram.
constexpr const char* kPlayerWords[] = {"builtin", "program"};

// A program's turn: "moves 7 PIRAMIDES 3R 12D" and a line for each of its
// drawings, or "forfeit 7 PIRAMIDES timeout"; then "skip 7 PIRAMIDES 12D friend" for each move it
// could not make. A replay reads its moves back from the first line.
void programLines(std::string& lines, long long turn, armies::Side side) {
  const ProgramTurn* answer = bookedProgramTurn(turn);
  VELMORA_CHECK(answer != nullptr, "a program's turn played with no answer");
  char line[96];
  if (answer->fault != player::Fault::kNone) {
    std::snprintf(line, sizeof line, "forfeit %lld %s %s\n", turn, kTraceSideNames[side],
                  player::faultWord(answer->fault));
    lines += line;
    return;
  }
  std::snprintf(line, sizeof line, "moves %lld %s", turn, kTraceSideNames[side]);
  lines += line;
  for (const armies::Order& order : answer->orders) {
    std::snprintf(line, sizeof line, " %d%c", order.piece,
                  player::directionLetter(order.direction));
    lines += line;
  }
  lines += '\n';
  // What it drew: "mark 7 PIRAMIDES 45 yellow", "arrow 7 PIRAMIDES 3 40 cyan",
  // "note 7 PIRAMIDES the text".
  for (const player::Drawing& d : answer->drawings) {
    lines += std::string(player::drawingWord(d.kind)) + " " + std::to_string(turn) + " " +
             kTraceSideNames[side] + " " + player::drawingFields(d) + "\n";
  }
  for (const armies::OrderOutcome& o : armies::outcomesOf(side)) {
    if (o.result == armies::OrderResult::kMoved || o.result == armies::OrderResult::kTook) continue;
    std::snprintf(line, sizeof line, "skip %lld %s %d%c %s\n", turn, kTraceSideNames[side],
                  o.order.piece, player::directionLetter(o.order.direction),
                  armies::orderResultWord(o.result));
    lines += line;
  }
}

}  // namespace

// The errno is kept at once: the rules run between two writes and nothing
// promises they leave it alone.
void emitTrace(TraceOutput& out, const char* format, ...) {
  if (out.error != 0) return;
  std::va_list args;
  va_start(args, format);
  const int written = std::vfprintf(out.file, format, args);
  va_end(args);
  if (written < 0) out.error = errno != 0 ? errno : EIO;
}

void emitText(TraceOutput& out, const std::string& text) {
  if (out.error != 0) return;
  if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size()) {
    out.error = errno != 0 ? errno : EIO;
  }
}

MatchRecord recordMatchSetUp(long long number) {
  MatchRecord m;
  m.number = number;
  m.nodes = nodeCount();
  const board::Board& b = *board::currentBoard();
  m.columns = b.columns;
  m.rows = b.rows;
  const MatchSetUp setUp = currentMatchSetUp();
  m.boards = setUp.boards;
  m.name = setUp.name;
  m.squadPiramides = squadSizePiramides();
  m.squadEsferas = squadSizeEsferas();
  m.opening = armies::sideToMove();
  return m;
}

void recordForfeit(MatchRecord& record) {
  record.forfeitSide = forfeitSide();
  if (record.forfeitSide == 0) return;
  const ProgramTurn* answer = bookedProgramTurn(turnsPlayed());
  VELMORA_CHECK(answer != nullptr && answer->fault != player::Fault::kNone,
                "a forfeit with no fault in the book");
  record.forfeit = answer->fault;
}

bool programsPlay() {
  return armies::playedByProgram(armies::Piramides) || armies::playedByProgram(armies::Esferas);
}

void recordAlivePieces(MatchRecord& record) {
  record.alivePiramides = alivePieces(armies::Piramides);
  record.aliveEsferas = alivePieces(armies::Esferas);
}

int alivePieces(armies::Side side) {
  int alive = 0;
  for (const armies::Piece& p : armies::army(side)) alive += p.alive;
  return alive;
}

TurnTally tallySetUp() {
  return {0, alivePieces(armies::Piramides), alivePieces(armies::Esferas), 0};
}

TurnTally tallyTurn(const TurnTally& before) {
  // The turn has passed: turnSide now names the side to move next.
  TurnTally now = tallySetUp();
  now.side = armies::enemyOf(armies::sideToMove());
  now.taken = before.piramides - now.piramides + before.esferas - now.esferas;
  return now;
}

int winnerOfPhase(GamePhase phase) {
  if (phase == PiramidesWon) return armies::Piramides;
  if (phase == EsferasWon) return armies::Esferas;
  return 0;
}

std::string matchStartLines(const MatchRecord& m) {
  char line[192];
  std::snprintf(line, sizeof line,
                "match %lld nodes=%d grid=%dx%d boards=%lld squads=%d/%d opening=%s name=%s\n",
                m.number, m.nodes, m.columns, m.rows, m.boards, m.squadPiramides, m.squadEsferas,
                kTraceSideNames[m.opening], formatMatchName(m.name).c_str());
  std::string lines = line;
  if (programsPlay()) {
    std::snprintf(line, sizeof line, "players piramides=%s esferas=%s protocol=%d\n",
                  kPlayerWords[armies::playedByProgram(armies::Piramides)],
                  kPlayerWords[armies::playedByProgram(armies::Esferas)], player::kProtocolVersion);
    lines += line;
  }
  return lines;
}

void traceMatchStart(TraceOutput& out, const MatchRecord& m) {
  emitTrace(out, "%s", matchStartLines(m).c_str());
}

void traceTurn(TraceOutput& out, long long turn) { emitText(out, turnLines(turn)); }

std::string turnLines(long long turn) {
  // The turn has passed: turnSide now names the side to move next.
  const armies::Side moved = armies::enemyOf(armies::sideToMove());
  std::string program;
  if (armies::playedByProgram(moved)) programLines(program, turn, moved);
  char head[64];
  std::snprintf(head, sizeof head, "turn %lld %s phase=%d\n", turn, kTraceSideNames[moved],
                static_cast<int>(gamePhase()));
  std::string lines = program + head;
  std::string pieces;
  tracePieces(pieces, 'P', armies::armyPiramides);
  lines += pieces;
  tracePieces(pieces, 'E', armies::armyEsferas);
  lines += pieces;
  return lines;
}

std::string matchEndLine(const MatchRecord& m) {
  std::string forfeit;
  if (m.forfeitSide != 0) {
    forfeit = std::string(" forfeit=") + kTraceSideNames[m.forfeitSide] +
              " reason=" + player::faultWord(m.forfeit);
  }
  char line[192];
  std::snprintf(line, sizeof line, "result %lld winner=%s turns=%lld%s%s\n", m.number,
                kTraceSideNames[m.winner], m.turns, forfeit.c_str(), m.cut ? " cut" : "");
  return line;
}

void traceMatchEnd(TraceOutput& out, const MatchRecord& m) {
  emitTrace(out, "%s", matchEndLine(m).c_str());
}

}  // namespace game
