// The keeper's process, and the engine's side of it. The keeper is forked
// from the engine, which may have threads (Mesa's), so everything it does
// is a system call or plain arithmetic on memory it already has: no
// allocation, no stdio, no lock.
//
// The keeper is a child subreaper: a process of the program's whose parent
// ends is handed to it, not to the engine or to init, so the program's
// processes are exactly the keeper's descendants, however they fork, leave
// their group or session, or close their descriptors. To end them it
// signals every descendant it finds in /proc, and then, as long as it has
// children, kills and reaps what is left: a process killed hands its own
// children to the keeper, so the rounds end with none.
#include "player/keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "player/army_box.h"
#include "player/whole_io.h"

namespace player {

namespace {

// The signals the keeper is deaf to: the terminal's, and the ones that end
// the engine, which the keeper outlives just long enough to end the rest.
constexpr int kDeafTo[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE};
constexpr int kDeafCount = sizeof kDeafTo / sizeof kDeafTo[0];

// How long the keeper goes on killing a process that will not die (one
// stuck in the kernel), and how long it carries the standard error's last
// bytes at the end.
constexpr long long kKillingMs = 5000;
constexpr long long kLastWordsMs = 200;

// How long the engine waits for the keeper beyond the grace it gave.
constexpr long long kKeeperSlackMs = kKillingMs + kLastWordsMs + 1000;

constexpr char kCutLine[] =
    "velmora: the log is cut here, at 4 MiB: the rest of the program's standard error is not "
    "kept\n";

long long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void wakeUp(int) {}

// The program's standard error on its way: whole lines as they come (a
// part of a line waits for its end, or for the buffer to fill), so that a
// line of the engine's never lands inside one of the program's, and a last
// newline where the program left its last line open. A log keeps
// kMostLogBytes, then says it was cut.
struct Relay {
  int source = -1;  // the pipe's end, -1 once it is at its end
  int sink = -1;
  bool capped = false;  // a log, not the engine's own standard error
  bool cut = false;
  bool atLineStart = true;
  long long written = 0;
  std::size_t held = 0;
  char buffer[8192];
};
Relay gRelay;

void sinkWrite(Relay& r, const char* data, std::size_t size) {
  if (size == 0) return;
  if (writeAll(r.sink, data, size)) r.written += static_cast<long long>(size);
  r.atLineStart = data[size - 1] == '\n';
}

// Hands on what is held: its whole lines, or all of it where `all` says
// or the buffer is full. Where the sink is not ready (a pipe nobody
// reads), it waits for the next round.
void pushHeld(Relay& r, bool all) {
  if (r.held == 0) return;
  std::size_t size = r.held;
  if (!all && size < sizeof r.buffer) {
    while (size > 0 && r.buffer[size - 1] != '\n') --size;
    if (size == 0) return;
  }
  if (r.cut) {
    size = r.held;  // thrown away
  } else {
    pollfd ready{r.sink, POLLOUT, 0};
    if (poll(&ready, 1, 0) != 1) return;
    if (r.capped && r.written + static_cast<long long>(size) > kMostLogBytes) {
      const std::size_t room = static_cast<std::size_t>(std::max(0LL, kMostLogBytes - r.written));
      sinkWrite(r, r.buffer, std::min(room, size));
      if (!r.atLineStart) sinkWrite(r, "\n", 1);
      sinkWrite(r, kCutLine, sizeof kCutLine - 1);
      r.cut = true;
    } else {
      sinkWrite(r, r.buffer, size);
    }
  }
  std::memmove(r.buffer, r.buffer + size, r.held - size);
  r.held -= size;
}

// Whether a line, or a full buffer, waits for the sink to take it.
bool pushable(const Relay& r) {
  return !r.cut && r.held > 0 &&
         (r.held == sizeof r.buffer || std::memchr(r.buffer, '\n', r.held) != nullptr);
}

// Takes what the pipe holds now, as far as there is room.
void pull(Relay& r) {
  while (r.source >= 0 && r.held < sizeof r.buffer) {
    const ssize_t n = read(r.source, r.buffer + r.held, sizeof r.buffer - r.held);
    if (n > 0) {
      r.held += static_cast<std::size_t>(n);
      pushHeld(r, false);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      close(r.source);
      r.source = -1;
    }
    return;
  }
  pushHeld(r, false);
}

// The end: what is left, and a newline where the last line was left open.
void finishRelay(Relay& r) {
  const long long until = nowMs() + kLastWordsMs;
  while (r.source >= 0 && nowMs() < until) {
    pollfd in{r.source, POLLIN, 0};
    poll(&in, 1, static_cast<int>(until - nowMs()));
    pull(r);
    if (r.held == sizeof r.buffer) pushHeld(r, true);
  }
  pushHeld(r, true);
  if (!r.atLineStart && !r.cut && r.written > 0) sinkWrite(r, "\n", 1);
}

// Whole numbers for paths and /proc's lines, without stdio.
char* putNumber(char* at, long long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) *at++ = digits[--n];
  *at = '\0';
  return at;
}

// The parent of process `pid`, from /proc/PID/stat; -1 where it is gone.
pid_t parentOf(pid_t pid) {
  char path[48] = "/proc/";
  char* end = putNumber(path + 6, pid);
  std::memcpy(end, "/stat", 6);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char line[512];
  const ssize_t n = read(fd, line, sizeof line - 1);
  close(fd);
  if (n <= 0) return -1;
  line[n] = '\0';
  // "PID (NAME) STATE PPID ...", where NAME may hold anything: the last ')'.
  const char* last = std::strrchr(line, ')');
  if (last == nullptr || last[1] != ' ' || last[2] == '\0' || last[3] != ' ') return -1;
  long long parent = 0;
  for (const char* c = last + 4; *c >= '0' && *c <= '9'; ++c) parent = parent * 10 + (*c - '0');
  return static_cast<pid_t>(parent);
}

struct Process {
  pid_t pid;
  pid_t parent;
  bool ours;
};
constexpr int kMostProcesses = 16384;
Process gProcesses[kMostProcesses];

struct DirEntry64 {
  std::uint64_t inode;
  std::int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Every process of the machine with its parent (as many as fit), sorted by
// id; the keeper's descendants marked.
int scanDescendants() {
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  int count = 0;
  alignas(8) char entries[8192];
  for (;;) {
    const long n = syscall(SYS_getdents64, proc, entries, sizeof entries);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const DirEntry64* e = reinterpret_cast<const DirEntry64*>(entries + at);
      at += e->length;
      long long pid = 0;
      const char* c = e->name;
      for (; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
      if (*c != '\0' || pid <= 0 || count == kMostProcesses) continue;
      const pid_t parent = parentOf(static_cast<pid_t>(pid));
      if (parent < 0) continue;
      gProcesses[count++] = {static_cast<pid_t>(pid), parent, false};
    }
  }
  close(proc);
  std::sort(gProcesses, gProcesses + count,
            [](const Process& a, const Process& b) { return a.pid < b.pid; });
  const pid_t self = getpid();
  for (bool more = true; more;) {
    more = false;
    for (int i = 0; i < count; ++i) {
      Process& p = gProcesses[i];
      if (p.ours) continue;
      bool parentOurs = p.parent == self;
      if (!parentOurs) {
        const Process key{p.parent, 0, false};
        const Process* found =
            std::lower_bound(gProcesses, gProcesses + count, key,
                             [](const Process& a, const Process& b) { return a.pid < b.pid; });
        parentOurs = found != gProcesses + count && found->pid == p.parent && found->ours;
      }
      if (parentOurs) {
        p.ours = true;
        more = true;
      }
    }
  }
  return count;
}

// Sends `signal` to each of the keeper's descendants. Each is held by a
// pidfd and found again below the same parent before it is signalled, so
// that a number freed and taken by another process in between is never
// signalled.
void signalDescendants(int signal) {
  const int count = scanDescendants();
  for (int i = 0; i < count; ++i) {
    const Process& p = gProcesses[i];
    if (!p.ours) continue;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, p.pid, 0));
    if (fd < 0) {
      if (errno == ENOSYS && parentOf(p.pid) == p.parent) kill(p.pid, signal);
      continue;
    }
    if (parentOf(p.pid) == p.parent) syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0);
    close(fd);
  }
}

// Reaps every child that has ended, and reports the program's end; false
// once the keeper has no child left.
bool reapChildren(pid_t program, int report, bool& reported) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      if (done == program && !reported) {
        const std::int32_t word = status;
        writeAll(report, &word, sizeof word);
        reported = true;
      }
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    return !(done < 0 && errno == ECHILD);
  }
}

// Waits for a child's end, the standard error or the engine's word, at
// most `ms` (-1: no limit), with SIGCHLD let through only here.
void waitForNews(int control, int ms, const sigset_t& open) {
  Relay& r = gRelay;
  pollfd watched[3];
  nfds_t n = 0;
  if (control >= 0) watched[n++] = {control, POLLIN, 0};
  if (r.source >= 0 && r.held < sizeof r.buffer) watched[n++] = {r.source, POLLIN, 0};
  if (pushable(r)) watched[n++] = {r.sink, POLLOUT, 0};
  timespec limit{ms / 1000, (ms % 1000) * 1000000L};
  ppoll(watched, n, ms < 0 ? nullptr : &limit, &open);
  pull(r);
}

// The program's process, between the fork and its exec.
[[noreturn]] void runProgram(const ProgramStart& s, pid_t keeper, const struct sigaction* saved,
                             const struct sigaction& savedChild) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != keeper) _exit(1);
  // What the keeper and the engine ignore or hold back is the program's to
  // have.
  for (int i = 0; i < kDeafCount; ++i) sigaction(kDeafTo[i], &saved[i], nullptr);
  sigaction(SIGCHLD, &savedChild, nullptr);
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Copied above the standard numbers first, so that none is overwritten
  // before it is used, whatever numbers they had.
  const int in = fcntl(s.input, F_DUPFD_CLOEXEC, 10);
  const int out = fcntl(s.output, F_DUPFD_CLOEXEC, 10);
  const int err = s.error >= 0 ? fcntl(s.error, F_DUPFD_CLOEXEC, 10) : -1;
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  if (err >= 0) dup2(err, STDERR_FILENO);
  close_range(3, ~0U, 0);
  if (chdir(s.folder) != 0) _exit(126);
  if (s.limitMemory) setrlimit(RLIMIT_AS, &s.memory);
  if (s.boxUser && !becomeBoxUser()) _exit(126);
  execve(s.path, s.arguments, s.environment);
  if (errno == ENOEXEC) execve("/bin/sh", s.asScript, s.environment);
  _exit(errno == EACCES ? 126 : 127);
}

// Closes every descriptor from 3 up but those of `keep` (-1s allowed).
void closeAllBut(int* keep, int count) {
  std::sort(keep, keep + count);
  unsigned from = 3;
  for (int i = 0; i < count; ++i) {
    if (keep[i] < static_cast<int>(from)) continue;
    if (static_cast<unsigned>(keep[i]) > from) close_range(from, keep[i] - 1, 0);
    from = static_cast<unsigned>(keep[i]) + 1;
  }
  close_range(from, ~0U, 0);
}

[[noreturn]] void runKeeper(const ProgramStart& s, int control, int report) {
  // It comes with every signal held (see startKeeper).
  struct sigaction deaf {};
  deaf.sa_handler = SIG_IGN;
  struct sigaction saved[kDeafCount];
  for (int i = 0; i < kDeafCount; ++i) sigaction(kDeafTo[i], &deaf, &saved[i]);
  struct sigaction wake {};
  wake.sa_handler = wakeUp;
  struct sigaction savedChild {};
  sigaction(SIGCHLD, &wake, &savedChild);
  sigset_t open;
  sigfillset(&open);
  sigdelset(&open, SIGCHLD);
  sigdelset(&open, SIGKILL);
  sigdelset(&open, SIGSTOP);

  int keep[] = {s.input, s.output, s.error, s.errorSource, s.errorSink, control, report};
  closeAllBut(keep, sizeof keep / sizeof keep[0]);
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  const pid_t self = getpid();
  const pid_t program = _Fork();
  if (program == 0) runProgram(s, self, saved, savedChild);
  if (program < 0) {
    const std::int32_t word = -errno;
    writeAll(report, &word, sizeof word);
    _exit(1);
  }
  setpgid(program, program);
  const std::int32_t word = program;
  writeAll(report, &word, sizeof word);
  // The program's ends of its pipes, and the engine's standard input and
  // output (a reader of the engine's output is not kept waiting on us).
  close(s.input);
  close(s.output);
  if (s.error >= 0) close(s.error);
  Relay& r = gRelay;
  r.source = s.errorSource;
  r.sink = s.errorSink >= 0 ? s.errorSink : STDERR_FILENO;
  r.capped = s.errorSink >= 0;
  if (r.source >= 0) fcntl(r.source, F_SETFL, O_NONBLOCK);
  // The engine's standard three, unless one of ours took a number of them
  // (an engine started with one closed).
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    const bool ours = fd == r.source || fd == control || fd == report ||
                      (fd == r.sink && (r.source >= 0 || r.capped));
    if (!ours) close(fd);
  }

  // Until the engine's word: the program's end reported, the orphans of its
  // processes reaped as they end, its standard error carried.
  bool reported = false;
  std::int32_t grace = 0;
  for (;;) {
    reapChildren(program, report, reported);
    waitForNews(control, -1, open);
    pollfd word{control, POLLIN, 0};
    if (poll(&word, 1, 0) == 1) {
      // The grace, or nothing: the engine is gone, and nothing waits.
      if (read(control, &grace, sizeof grace) != static_cast<ssize_t>(sizeof grace)) grace = 0;
      break;
    }
  }
  close(control);

  // The end: TERM to all that is left, a grace to go, then KILL in rounds.
  if (reapChildren(program, report, reported)) {
    signalDescendants(SIGTERM);
    signalDescendants(SIGCONT);
    const long long until = nowMs() + std::max<std::int32_t>(grace, 0);
    while (reapChildren(program, report, reported) && nowMs() < until) {
      waitForNews(-1, static_cast<int>(until - nowMs()), open);
    }
    const long long giveUp = nowMs() + kKillingMs;
    while (reapChildren(program, report, reported) && nowMs() < giveUp) {
      signalDescendants(SIGKILL);
      waitForNews(-1, 2, open);
    }
  }
  finishRelay(r);
  _exit(0);
}

}  // namespace

bool startKeeper(Keeper& keeper, const ProgramStart& start, pid_t* program, const char** why) {
  keeper = Keeper{};
  int control[2];
  int report[2];
  if (pipe2(control, O_CLOEXEC) != 0) {
    *why = "cannot make a pipe";
    return false;
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    *why = "cannot make a pipe";
    close(control[0]);
    close(control[1]);
    return false;
  }
  // The keeper comes with every signal held until it has chosen what to do
  // with each: a Ctrl-C in between runs none of the engine's handlers in it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = fork();
  if (pid == 0) runKeeper(start, control[0], report[1]);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  close(control[0]);
  close(report[1]);
  if (pid < 0) {
    close(control[1]);
    close(report[0]);
    errno = forkError;
    *why = "cannot start a process";
    return false;
  }
  std::int32_t word = 0;
  ssize_t n = -1;
  while ((n = read(report[0], &word, sizeof word)) < 0 && errno == EINTR) {
  }
  if (n != static_cast<ssize_t>(sizeof word) || word <= 0) {
    close(control[1]);
    close(report[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    errno = n == static_cast<ssize_t>(sizeof word) ? -word : EAGAIN;
    *why = "cannot start a process";
    return false;
  }
  fcntl(report[0], F_SETFL, O_NONBLOCK);
  keeper.pid = pid;
  keeper.control = control[1];
  keeper.report = report[0];
  *program = word;
  return true;
}

int readProgramStatus(Keeper& keeper, int* status) {
  if (keeper.report < 0) return -1;
  std::int32_t word = 0;
  ssize_t n;
  while ((n = read(keeper.report, &word, sizeof word)) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof word)) {
    *status = word;
    return 1;
  }
  return n == 0 ? -1 : 0;
}

void endKeeper(Keeper& keeper, int graceMs) {
  if (keeper.pid <= 0) return;
  const std::int32_t grace = graceMs;
  writeAll(keeper.control, &grace, sizeof grace);
  close(keeper.control);
  // The keeper's end of the report closes as it exits.
  const long long until = nowMs() + graceMs + kKeeperSlackMs;
  for (;;) {
    const long long left = until - nowMs();
    if (left <= 0) {
      kill(keeper.pid, SIGKILL);
      break;
    }
    pollfd gone{keeper.report, POLLIN, 0};
    poll(&gone, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    std::int32_t word;
    const ssize_t n = read(keeper.report, &word, sizeof word);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
  }
  while (waitpid(keeper.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(keeper.report);
  keeper = Keeper{};
}

}  // namespace player
