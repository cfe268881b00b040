// The game learns of a new match by the count of matches set up, and of the
// end of a turn by the Enter it then awaits, both read once a frame; the
// lines are those of velmora-sim, written by the same functions. A match
// abandoned (a new one set up, or the game left) ends with the result of an
// undecided one, or, once a side has won, with that side and " cut".
#include "game/game_trace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/match_control.h"
#include "game/match_trace.h"
#include "game/turn_driver.h"
#include "state/game_state.h"

namespace game {

namespace {

struct GameTrace {
  TraceOutput out;
  long long matchesSeen = 0;
  bool matchOpen = false;  // its set-up line written, its result not yet
  MatchRecord match;
  bool awaiting = false;  // awaitingEnter as the last frame left it
  int wonBy = 0;          // the side a won phase of the open match names, else 0
  bool failureSaid = false;
};

GameTrace gTrace;

void flushAndCheck() {
  if (gTrace.out.error == 0 && std::fflush(gTrace.out.file) != 0) {
    gTrace.out.error = errno != 0 ? errno : EIO;
  }
  if (gTrace.out.error != 0 && !gTrace.failureSaid) {
    gTrace.failureSaid = true;
    std::fprintf(stderr, "velmora: cannot write the trace: %s; the game goes on without it\n",
                 std::strerror(gTrace.out.error));
  }
}

void endMatch(int winner) {
  gTrace.match.winner = winner;
  recordAlivePieces(gTrace.match);
  traceMatchEnd(gTrace.out, gTrace.match);
  gTrace.matchOpen = false;
}

// A match left before it was over: undecided, or won in a turn not played
// to its end, which is then counted and marked.
void leaveMatch() {
  if (gTrace.wonBy == 0) {
    endMatch(0);
    return;
  }
  ++gTrace.match.turns;
  gTrace.match.cut = true;
  endMatch(gTrace.wonBy);
}

int sideOfPhase(GamePhase phase) {
  if (phase == PiramidesWon) return armies::Piramides;
  if (phase == EsferasWon) return armies::Esferas;
  return 0;
}

}  // namespace

// The file is locked before it is emptied, so a second copy never wipes
// the trace a first one is writing; the lock lasts as long as the process.
TraceOpening openGameTrace(const char* path) {
  gTrace = GameTrace{};
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return TraceOpening::kFailed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return error == EWOULDBLOCK ? TraceOpening::kInUse : TraceOpening::kFailed;
  }
  // A file is emptied; a device or a pipe (/dev/stdout) is written as it is.
  struct stat what {};
  const bool emptied = fstat(fd, &what) == 0 && (!S_ISREG(what.st_mode) || ftruncate(fd, 0) == 0);
  std::FILE* file = emptied ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
    return TraceOpening::kFailed;
  }
  gTrace.out.file = file;
  return TraceOpening::kOpened;
}

void traceFrame() {
  if (gTrace.out.file == nullptr || gTrace.out.error != 0) return;
  if (matchesSetUp() != gTrace.matchesSeen) {
    if (gTrace.matchOpen) leaveMatch();
    gTrace.matchesSeen = matchesSetUp();
    gTrace.match = recordMatchSetUp(gTrace.matchesSeen);
    traceMatchStart(gTrace.out, gTrace.match);
    gTrace.matchOpen = true;
    gTrace.awaiting = false;
    gTrace.wonBy = 0;
    flushAndCheck();
  }
  if (!gTrace.matchOpen || matchIsSetUp() == 0) return;
  gTrace.wonBy = sideOfPhase(gamePhase());
  const bool awaiting = awaitingEnter() == 1;
  if (awaiting && !gTrace.awaiting) {
    traceTurn(gTrace.out, ++gTrace.match.turns);
    if (gTrace.wonBy != 0) endMatch(gTrace.wonBy);
    flushAndCheck();
  }
  gTrace.awaiting = awaiting;
}

bool closeGameTrace() {
  if (gTrace.out.file == nullptr) return true;
  if (gTrace.matchOpen && gTrace.out.error == 0) leaveMatch();
  flushAndCheck();
  if (std::fclose(gTrace.out.file) != 0 && gTrace.out.error == 0) {
    gTrace.out.error = errno != 0 ? errno : EIO;
    flushAndCheck();
  }
  gTrace.out.file = nullptr;
  return gTrace.out.error == 0;
}

}  // namespace game
