// The process-wide game variables and the values the process starts with.
#include "state/game_state.h"

#include <cstring>

namespace game {

namespace {

// The variables behind the getters and setters, by lifetime.
struct RunState {
  // These default member initializers are the values a process starts with, and resetGameState
  // assigns a fresh RunState to bring them all back, so a field added here needs its start value
  // only here.
  GamePhase gamePhase = NodeEntry;
  int nodeCount = 0;
  float moveSpeed = 1.0f;
  // 1 is kTurnEsferas in the turnSide coding of game_state.h, so before any match has been set up
  // the recorded opening side is Esferas.
  int openingSide = 1;
  ViewMode viewMode = NoPreset;
  int freeLookActive = 0;
  int zoomActive = 0;
  int infoLineShown = 0;
  int piramidesByProgram = 0;
  int esferasByProgram = 0;
  // Stays null until setCurrentCamera is called; resetGameState, by replacing the whole RunState,
  // makes it null again as well.
  camera::Camera* currentCamera = nullptr;
};

// The state of one match: everything resetGameState puts back, together with the squad and chase
// lists below, when a fresh process state is wanted.
struct MatchState {
  int matchRunning = 0;
  int awaitingEnter = 0;
  // Starts at 1, the kTurnEsferas code, like openingSide.
  int turnSide = 1;
  int turnStage = 0;
  int squadCursor = -1;
  armies::Piece* currentPiece = nullptr;
  int moveState = -1;
  int moveDirection = -1;
  int squadSizePiramides = 0;
  int squadSizeEsferas = 0;
  int chaseCountPiramides = 0;
  int chaseCountEsferas = 0;
  int piecesShown = 0;
  // Wider than int so a long run of turns in one match cannot overflow the count.
  long long turnsPlayed = 0;
  int forfeitSide = 0;
};

// Kept in an unnamed namespace, so other files reach these fields only through the getters and
// setters below.
RunState run;
MatchState match;

}  // namespace

// ---- The whole run -----------------------------------------------------------

GamePhase gamePhase() { return run.gamePhase; }
void setGamePhase(GamePhase value) { run.gamePhase = value; }

int nodeCount() { return run.nodeCount; }
void setNodeCount(int value) { run.nodeCount = value; }

float moveSpeed() { return run.moveSpeed; }
void setMoveSpeed(float value) { run.moveSpeed = value; }

int openingSide() { return run.openingSide; }
void setOpeningSide(int value) { run.openingSide = value; }

ViewMode viewMode() { return run.viewMode; }
void setViewMode(ViewMode value) { run.viewMode = value; }

int freeLookActive() { return run.freeLookActive; }
void setFreeLookActive(int value) { run.freeLookActive = value; }

int zoomActive() { return run.zoomActive; }
void setZoomActive(int value) { run.zoomActive = value; }

int infoLineShown() { return run.infoLineShown; }
void setInfoLineShown(int value) { run.infoLineShown = value; }

int piramidesByProgram() { return run.piramidesByProgram; }
void setPiramidesByProgram(int value) { run.piramidesByProgram = value; }

int esferasByProgram() { return run.esferasByProgram; }
void setEsferasByProgram(int value) { run.esferasByProgram = value; }

camera::Camera* currentCamera() { return run.currentCamera; }
void setCurrentCamera(camera::Camera* value) { run.currentCamera = value; }

// The variables from here on are declared extern in the header and used directly, so
// resetGameState writes each one by hand; a start value changed here must also be changed there,
// or a reset process would differ from a fresh one.
float fieldOfView = 45.0f;
int frameDelayMs = 0;
int quitting = 0;
int pointerCaptured = 0;
int pointerCentreX = -1;
int pointerCentreY = -1;
int arrowLeftHeld = 0;
int arrowRightHeld = 0;
int arrowUpHeld = 0;
int arrowDownHeld = 0;
// Zero-filled, so the overlay line starts as the empty string.
char textBuffer[kTextBufferSize] = {};

// ---- The match being played ---------------------------------------------------

int matchRunning() { return match.matchRunning; }
void setMatchRunning(int value) { match.matchRunning = value; }

int awaitingEnter() { return match.awaitingEnter; }
void setAwaitingEnter(int value) { match.awaitingEnter = value; }

int turnSide() { return match.turnSide; }
void setTurnSide(int value) { match.turnSide = value; }

int turnStage() { return match.turnStage; }
void setTurnStage(int value) { match.turnStage = value; }

int squadCursor() { return match.squadCursor; }
void setSquadCursor(int value) { match.squadCursor = value; }

armies::Piece* currentPiece() { return match.currentPiece; }
void setCurrentPiece(armies::Piece* value) { match.currentPiece = value; }

int moveState() { return match.moveState; }
void setMoveState(int value) { match.moveState = value; }

int moveDirection() { return match.moveDirection; }
void setMoveDirection(int value) { match.moveDirection = value; }

int squadSizePiramides() { return match.squadSizePiramides; }
void setSquadSizePiramides(int value) { match.squadSizePiramides = value; }

int squadSizeEsferas() { return match.squadSizeEsferas; }
void setSquadSizeEsferas(int value) { match.squadSizeEsferas = value; }

int chaseCountPiramides() { return match.chaseCountPiramides; }
void setChaseCountPiramides(int value) { match.chaseCountPiramides = value; }

int chaseCountEsferas() { return match.chaseCountEsferas; }
void setChaseCountEsferas(int value) { match.chaseCountEsferas = value; }

int piecesShown() { return match.piecesShown; }
void setPiecesShown(int value) { match.piecesShown = value; }

long long turnsPlayed() { return match.turnsPlayed; }
void setTurnsPlayed(long long value) { match.turnsPlayed = value; }

int forfeitSide() { return match.forfeitSide; }
void setForfeitSide(int value) { match.forfeitSide = value; }

// Start empty; resetGameState clears all four, which leaves their sizes at zero.
std::vector<int> squadListPiramides;
std::vector<int> squadListEsferas;
std::vector<int> chaseListPiramides;
std::vector<int> chaseListEsferas;

// ---- Both --------------------------------------------------------------------

void resetGameState() {
  // Assigning value-initialised structs restores every field's default member initializer in one
  // step, including the pointers, which become null.
  run = RunState{};
  match = MatchState{};
  // Must equal the initializer of fieldOfView above, 45 degrees, the top of its 5..45 range.
  fieldOfView = 45.0f;
  frameDelayMs = 0;
  quitting = 0;
  pointerCaptured = 0;
  pointerCentreX = pointerCentreY = -1;
  arrowLeftHeld = arrowRightHeld = arrowUpHeld = arrowDownHeld = 0;
  // Clears all kTextBufferSize bytes, not only the text up to the terminator, so nothing of a
  // longer earlier line is left past a shorter new one.
  std::memset(textBuffer, 0, sizeof textBuffer);
  squadListPiramides.clear();
  squadListEsferas.clear();
  chaseListPiramides.clear();
  chaseListEsferas.clear();
}

}  // namespace game
