// The overlay's table of lines and the state that shows each.
#include "frame/overlay_lines.h"

#include <cstdio>

#include "armies/armies.h"
#include "board/board.h"
#include "match/army_book.h"
#include "match/army_players.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "match/match_timeline.h"
#include "match/match_trace.h"
#include "match/turn_driver.h"
#include "state/game_state.h"

namespace game {

namespace {

bool piramidesWon() { return gamePhase() == PiramidesWon; }
bool esferasWon() { return gamePhase() == EsferasWon; }
bool onEntryScreen() { return gamePhase() == NodeEntry; }
bool piramidesToMove() {
  return awaitingEnter() == 1 && gamePhase() == Playing && turnSide() == kTurnPiramides;
}
bool esferasToMove() {
  return awaitingEnter() == 1 && gamePhase() == Playing && turnSide() != kTurnPiramides;
}
bool promptShown();
bool forfeitShown() {
  return gamePhase() != Playing && gamePhase() != NodeEntry && forfeitSide() != 0;
}

// The side a program plays that the screen waits for: its turn, or a seek
// past the turns it has answered.
int sideWaitedFor() {
  if (gamePhase() == NodeEntry) return 0;
  const int side = sideThinking();
  return side != 0 ? side : (seekWaiting() != 0 ? sideAsked() : 0);
}
bool thinkingShown() { return sideWaitedFor() != 0; }
bool replayEndShown() { return gamePhase() != NodeEntry && replayEnded(); }

// While a seek waits for a program, the line says so in the prompt's place.
bool promptShown() { return awaitingEnter() == 1 && gamePhase() != NodeEntry && !thinkingShown(); }

constexpr const char* kSideWords[] = {"", "PIRAMIDES", "ESFERAS"};

// Why a program forfeited, by player::Fault, as the band says it.
constexpr const char* kForfeitReasons[] = {
    "",
    "SU PROGRAMA TERMINO",
    "SU PROGRAMA FALLO",
    "NO RESPONDIO A TIEMPO",
    "NO LEYO LO QUE SE LE DIJO",
    "CERRO SU ENTRADA",
    "ESCRIBIO UNA LINEA NO VALIDA",
    "MOVIO UNA PIEZA QUE NO ES SUYA",
    "MOVIO UNA PIEZA DOS VECES",
    "ESCRIBIO DEMASIADO",
    "ESCRIBIO FUERA DE SU TURNO",
};
static_assert(sizeof kForfeitReasons / sizeof kForfeitReasons[0] ==
                  static_cast<std::size_t>(player::Fault::kOutOfTurn) + 1,
              "a reason for every fault");

// Why the match on screen was forfeited: the fault of its last turn.
player::Fault forfeitFault() {
  const ProgramTurn* answer = bookedProgramTurn(turnsPlayed());
  return answer != nullptr ? answer->fault : player::Fault::kNone;
}

}  // namespace

const OverlayLine kOverlayLines[] = {
    {piramidesWon, "FINAL !!!", OverlayLine::kNoValue, -4, 6, -70, true},
    {piramidesWon, "EL GANADOR ES EL BANDO DE LAS PIRAMIDES !!!", OverlayLine::kNoValue, -25.2f, 0,
     -70, true},
    {esferasWon, "FINAL !!!", OverlayLine::kNoValue, -4, 6, -70, true},
    {esferasWon, "EL GANADOR ES EL BANDO DE LAS ESFERAS !!!", OverlayLine::kNoValue, -23.6f, 0, -70,
     true},
    {piramidesToMove, "Turno de las PIRAMIDES", OverlayLine::kNoValue, -13, 28.6f, -70},
    {esferasToMove, "Turno de las ESFERAS", OverlayLine::kNoValue, -12.3f, 28.6f, -70},
    {promptShown, "Pulse INTRO para Continuar                      Vel.: %.1f",
     OverlayLine::kMoveSpeed, -14.8f, -25.6f, -70},
    {forfeitShown, "ABANDONO DE LAS %s: %s", OverlayLine::kForfeit, 0, -6, -70, true, true},
    {thinkingShown, "Las %s piensan su turno...", OverlayLine::kSideThinking, -14.8f, -25.6f, -70},
    {replayEndShown, "Fin de la partida grabada", OverlayLine::kNoValue, -14.8f, -25.6f, -70},
    {onEntryScreen, "Introduce el numero de NODOS", OverlayLine::kNoValue, -32.8f, 26.6f, -70},
    {onEntryScreen, "( Numero >=120 y <=510 div. 3 y 5 )", OverlayLine::kNoValue, -32.8f, 23.6f,
     -70},
    {onEntryScreen, "Numero:   %d", OverlayLine::kNodeCount, -26.8f, 17.6f, -70},
    {onEntryScreen, "( + para subir, - para bajar, INTRO para comenzar )", OverlayLine::kNoValue,
     -32.8f, 11.6f, -70},
};
const int kOverlayLineCount = sizeof kOverlayLines / sizeof kOverlayLines[0];

void formatOverlayLine(const OverlayLine& line) {
  switch (line.value) {
    case OverlayLine::kMoveSpeed:
      std::snprintf(textBuffer, kTextBufferSize, line.format, static_cast<double>(moveSpeed()));
      break;
    case OverlayLine::kNodeCount:
      std::snprintf(textBuffer, kTextBufferSize, line.format, nodeCount());
      break;
    case OverlayLine::kSideThinking:
      std::snprintf(textBuffer, kTextBufferSize, line.format, kSideWords[sideWaitedFor()]);
      break;
    case OverlayLine::kForfeit:
      std::snprintf(textBuffer, kTextBufferSize, line.format, kSideWords[forfeitSide()],
                    kForfeitReasons[static_cast<int>(forfeitFault())]);
      break;
    case OverlayLine::kNoValue:
      std::snprintf(textBuffer, kTextBufferSize, "%s", line.format);
      break;
  }
}

// The widest info line, "Partida 510/ffffffffE   Turno 2000   Piramides 102
// Esferas 102", is 62 units of the font wide: at this scale it ends 0.6
// short of the turn line, which starts at x = -13.
const InfoLinePlace kInfoLine = {-38.2f, 28.6f, -70, 0.4f};

namespace {

// The match on screen, or the one queued on the entry screen: its node
// count and name.
bool matchToName(int* nodes, MatchName* name) {
  if (gamePhase() != NodeEntry) {
    if (matchIsSetUp() == 0) return false;
    *nodes = nodeCount();
    *name = currentMatchSetUp().name;
    return true;
  }
  *nodes = nodeCount();
  return queuedMatch(name);
}

}  // namespace

bool formatInfoLine() {
  int nodes = 0;
  MatchName name;
  if (infoLineShown() == 0 || !matchToName(&nodes, &name)) return false;
  const std::string shown = formatMatchName(name);
  if (gamePhase() == NodeEntry) {
    std::snprintf(textBuffer, kTextBufferSize, "Partida %d/%s", nodes, shown.c_str());
    return true;
  }
  const long long turn = turnShown() + (awaitingEnter() == 1 ? 0 : 1);
  std::snprintf(textBuffer, kTextBufferSize,
                "Partida %d/%s   Turno %lld   Piramides %d   Esferas %d", nodes, shown.c_str(),
                turn, alivePieces(armies::Piramides), alivePieces(armies::Esferas));
  return true;
}

std::string windowTitle() {
  int nodes = 0;
  MatchName name;
  if (!matchToName(&nodes, &name)) return "Velmora";
  return "Velmora - " + std::to_string(nodes) + " nodos - " + formatMatchName(name);
}

}  // namespace game
