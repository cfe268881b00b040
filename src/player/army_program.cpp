// The child process of an army and the exchange over its pipes. The pipes
// are non-blocking on our side and every wait is a poll with a deadline.
// What becomes of a question depends on what the program writes, in its
// order, and on the limit alone, never on when the engine happened to look:
// its output is read as a stream of answers, a program that closes its
// input or exits is judged by the answers it left, and only the limit looks
// at the clock. Its end is watched through its keeper's report, so that an
// exit shows at once even where a child of the program still holds its
// pipes open.
#include "player/army_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace player {

namespace {

// The groups of the programs running, for a signal handler to end.
constexpr int kMostPrograms = 4;
volatile pid_t gGroups[kMostPrograms] = {-1, -1, -1, -1};

// How long a closed output waits to be seen as an exit, and a program
// killed to be reported reaped.
constexpr int kExitShowsMs = 50;
constexpr int kKilledShowsMs = 5000;

// What the engine keeps of its questions that a program has not read.
constexpr std::size_t kMostUnreadQuestionBytes = 1 << 20;

long long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void rememberGroup(pid_t group) {
  for (volatile pid_t& slot : gGroups) {
    if (slot == -1) {
      slot = group;
      return;
    }
  }
}

void forgetGroup(pid_t group) {
  for (volatile pid_t& slot : gGroups) {
    if (slot == group) slot = -1;
  }
}

// A line for a person, at most 60 characters, with what cannot be shown
// written as \xNN.
std::string shownLine(std::string_view line) {
  std::string shown = "\"";
  for (char c : line.substr(0, 60)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", u);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown + (line.size() > 60 ? "...\"" : "\"");
}

void setFault(ArmyProgram& p, Fault fault, std::string detail) {
  if (p.fault != Fault::kNone) return;
  p.fault = fault;
  p.faultDetail = std::move(detail);
}

// Takes the program's exit from its keeper, if it has come; true once it
// has. A keeper gone without a word took the program with it.
bool reaped(ArmyProgram& p) {
  if (p.exited) return true;
  int status = 0;
  const int said = readProgramStatus(p.keeper, &status);
  if (said == 0) return false;
  p.exited = true;
  p.status = said > 0 ? status : SIGKILL;
  return true;
}

// Waits up to `ms` for the program to exit; true once it has.
bool waitForExit(ArmyProgram& p, int ms) {
  const long long until = nowMs() + ms;
  while (!reaped(p)) {
    const long long left = until - nowMs();
    if (left <= 0) return false;
    if (p.exitWatch >= 0) {
      pollfd watch{p.exitWatch, POLLIN, 0};
      poll(&watch, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    } else {
      const timespec pause{0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }
  return true;
}

// The fault of a program that has exited, or kNotStarted for a command sh
// could not run.
Exchange exitFault(ArmyProgram& p) {
  if (WIFEXITED(p.status)) {
    const int code = WEXITSTATUS(p.status);
    if ((code == 126 || code == 127) && !p.wroteAnything) return Exchange::kNotStarted;
    setFault(p, Fault::kExit, "exited with status " + std::to_string(code));
  } else {
    const int signal = WTERMSIG(p.status);
    setFault(p, Fault::kSignal,
             "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
  }
  return Exchange::kFault;
}

// Its output has ended with the answer not whole: an exit, if one follows
// at once, or an output closed by a program that goes on.
Exchange closedOutput(ArmyProgram& p) {
  if (waitForExit(p, kExitShowsMs)) return exitFault(p);
  setFault(p, Fault::kClosed, "closed its standard output");
  return Exchange::kFault;
}

// The fault of the answer's lines, said to a person.
void takeAnswerFault(ArmyProgram& p) {
  const AnswerReader& a = p.answer;
  const std::string line = shownLine(a.badLine);
  switch (a.fault) {
    case Fault::kNone:
      return;
    case Fault::kNotYours:
      setFault(p, Fault::kNotYours,
               "moved a piece it does not have, in " + line + " (its pieces are 0 to " +
                   std::to_string(a.pieces - 1) + ")");
      return;
    case Fault::kTwice:
      setFault(p, Fault::kTwice, "moved the same piece twice in one turn, in " + line);
      return;
    case Fault::kFlood:
      setFault(p, Fault::kFlood, "wrote more than 64 KiB in one answer");
      return;
    default:
      setFault(p, Fault::kBadLine,
               "wrote " + line + (a.setUp ? ", not ready" : ", neither a move nor done"));
  }
}

// Reads the answer asked for: first the lines written ahead of the
// question, then the pipe, only until the answer is whole, so that what a
// program writes ahead waits in its pipe. False at the end of its output.
bool drainOutput(ArmyProgram& p) {
  char block[16384];
  for (;;) {
    if (!p.asking || p.answer.complete || p.fault != Fault::kNone) return true;
    takeAnswerLines(p.answer, p.unread);
    takeAnswerFault(p);
    if (p.answer.complete || p.fault != Fault::kNone) return true;
    const ssize_t n = read(p.output, block, sizeof block);
    if (n > 0) {
      p.wroteAnything = true;
      p.unread.append(block, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return true;  // EAGAIN: nothing more for now
  }
}

// Hands the pipe what it takes. A program that has closed its input, or
// exited, misses what was for it: that alone is no fault, its answer is
// still awaited. The SIGPIPE of a closed pipe is held back and taken off,
// whatever the process does with it otherwise: here it is only an answer.
void flushInput(ArmyProgram& p) {
  if (p.unsent.empty()) return;
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t before;
  // Where the process ignores SIGPIPE (the simulator, the game), there is
  // nothing to hold back.
  const bool ignored = p.pipeSignalIgnored;
  if (!ignored) sigprocmask(SIG_BLOCK, &pipeSignal, &before);
  bool open = true;
  while (!p.unsent.empty()) {
    const ssize_t n = write(p.input, p.unsent.data(), p.unsent.size());
    if (n > 0) {
      p.unsent.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    open = !(n < 0 && errno == EPIPE);
    break;
  }
  if (!open) {
    p.inputClosed = true;
    p.unsent.clear();
  }
  if (!ignored) {
    if (!open) {
      const timespec zero{};
      sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
}

// What the exchange comes to with what has come in so far.
Exchange standing(ArmyProgram& p) {
  if (p.fault != Fault::kNone) return Exchange::kFault;
  if (p.asking && p.answer.complete) {
    p.asking = false;
    return Exchange::kAnswered;
  }
  return Exchange::kPending;
}

// The limit has passed with the answer not whole: why, as far as can be
// told. Only the turn this happens at is certain; the reason is the likeliest.
Exchange lateFault(ArmyProgram& p) {
  if (reaped(p)) return exitFault(p);  // a child of it holds its output open
  const std::string limit = std::to_string(p.limitMs) + " ms";
  if (!p.unsent.empty()) {
    setFault(p, Fault::kNoRead, "did not read what it was sent within " + limit);
  } else if (p.inputClosed) {
    setFault(p, Fault::kClosed, "closed its standard input and gave no answer within " + limit);
  } else {
    setFault(
        p, Fault::kTimeout,
        std::string(p.answer.setUp ? "did not say ready" : "gave no answer") + " within " + limit);
  }
  return Exchange::kFault;
}

// The program a simple command runs (its first word), or empty for a
// command of the shell's own syntax or a builtin of the shell's.
std::string simpleProgram(const std::string& command) {
  static constexpr const char* kShellOnly[] = {
      "alias",  "bg",       "break",   "cd",    "command", "continue", "eval", "exec",
      "exit",   "export",   "fc",      "fg",    "getopts", "hash",     "jobs", "local",
      "read",   "readonly", "return",  "set",   "shift",   "times",    "trap", "type",
      "ulimit", "umask",    "unalias", "unset", "wait",    ".",        ":",    "!",
      "if",     "for",      "while",   "until", "case",    "{",        "[[",   "function"};
  const std::string plain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+,:@% ";
  if (command.find_first_not_of(plain) != std::string::npos) return "";
  const std::size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const std::string first = command.substr(start, command.find(' ', start) - start);
  for (const char* word : kShellOnly) {
    if (first == word) return "";
  }
  return first;
}

// The words of a simple command.
std::vector<std::string> wordsOf(const std::string& command) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = command.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = command.find(' ', at);
    words.push_back(command.substr(at, end - at));
    at = end;
  }
  return words;
}

// Whether `path` is a program this user may run.
bool runnable(const std::string& path) {
  struct stat what {};
  return stat(path.c_str(), &what) == 0 && S_ISREG(what.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a program name runs from `folder`, as the shell finds it: a name
// with a slash as it stands, any other on PATH (an empty entry is the
// folder); empty when there is none to run.
std::string programPath(const std::string& program, const std::string& folder) {
  if (program.find('/') != std::string::npos) {
    const std::string path = program[0] == '/' ? program : folder + "/" + program;
    return runnable(path) ? path : "";
  }
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    std::string entry = folders.substr(start, end - start);
    if (entry.empty()) entry = ".";
    if (entry[0] != '/') entry = folder + "/" + entry;
    if (runnable(entry + "/" + program)) return entry + "/" + program;
    start = end + 1;
  }
  return "";
}

// What the child runs: a simple command's program itself, found as the
// shell would find it, with its words; anything else, or a program not
// found (whose shell then says so, with 127), through sh -c.
std::vector<std::string> invocation(const std::string& command, const std::string& folder) {
  const std::string program = simpleProgram(command);
  const std::string path = program.empty() ? "" : programPath(program, folder);
  if (path.empty()) return {"/bin/sh", "sh", "-c", command};
  std::vector<std::string> words = wordsOf(command);
  words.insert(words.begin(), path);
  return words;
}

}  // namespace

std::string commandProblem(const std::string& command, const std::string& folder) {
  const std::string program = simpleProgram(command);
  if (program.empty() || !programPath(program, folder).empty()) return "";
  if (program.find('/') != std::string::npos) {
    const std::string path = program[0] == '/' ? program : folder + "/" + program;
    struct stat what {};
    if (stat(path.c_str(), &what) == 0) return program + ": not executable";
  }
  return program + ": not found";
}

bool launchArmyProgram(ArmyProgram& p, const ArmyLaunch& launch, std::string* why) {
  p = ArmyProgram{};
  // The pipes: its input and output, and its standard error, carried by
  // the keeper to the log or to ours. A log of /dev/null takes it directly.
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  int errors[2] = {-1, -1};
  int log = -1;
  const auto closeAll = [&] {
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errors[0], errors[1], log})
      if (fd >= 0) close(fd);
  };
  const bool discarded = launch.logPath == "/dev/null";
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0 ||
      (!discarded && pipe2(errors, O_CLOEXEC) != 0)) {
    *why = std::string("cannot make a pipe: ") + std::strerror(errno);
    closeAll();
    return false;
  }
  if (!launch.logPath.empty()) {
    const int flags = discarded ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    log = open(launch.logPath.c_str(), flags, 0644);
    if (log < 0) {
      *why = "cannot write " + launch.logPath + ": " + std::strerror(errno);
      closeAll();
      return false;
    }
  }

  // Everything the program's process needs is made before the fork.
  const std::string sideVariable = std::string("VELMORA_SIDE=") + sideWord(launch.side);
  std::vector<char*> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "VELMORA_SIDE=", 13) != 0) environment.push_back(*e);
  }
  environment.push_back(const_cast<char*>(sideVariable.c_str()));
  environment.push_back(nullptr);
  // The program run as sh -c would run it: a simple command directly, so
  // that the program itself holds the pipes, and its closing them, its exit
  // and its death by a signal are seen as they are.
  const std::vector<std::string> run = invocation(launch.command, launch.folder);
  std::vector<char*> arguments;
  for (std::size_t i = 1; i < run.size(); ++i)
    arguments.push_back(const_cast<char*>(run[i].c_str()));
  arguments.push_back(nullptr);
  // A file with no #! line the shell runs as a script of its own.
  std::vector<char*> asScript = {const_cast<char*>("sh"), const_cast<char*>(run[0].c_str())};
  asScript.insert(asScript.end(), arguments.begin() + 1, arguments.end());
  ProgramStart start;
  start.path = run[0].c_str();
  start.arguments = arguments.data();
  start.asScript = asScript.data();
  start.environment = environment.data();
  start.folder = launch.folder.c_str();
  start.memory = {static_cast<rlim_t>(launch.memoryBytes), static_cast<rlim_t>(launch.memoryBytes)};
  start.limitMemory = launch.memoryBytes > 0;
  start.input = toChild[0];
  start.output = fromChild[1];
  start.error = discarded ? log : errors[1];
  start.errorSource = errors[0];
  start.errorSink = discarded ? -1 : log;
  // Should the keeper itself be killed, what it kept comes to this process
  // rather than to init, which may never reap it here.
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  pid_t child = -1;
  const char* failed = nullptr;
  const bool started = startKeeper(p.keeper, start, &child, &failed);
  const int startError = errno;
  for (int* fd : {&toChild[0], &fromChild[1], &errors[0], &errors[1], &log}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (!started) {
    *why = std::string(failed) + ": " + std::strerror(startError);
    closeAll();
    return false;
  }
  rememberGroup(child);
  struct sigaction pipeAction {};
  p.pipeSignalIgnored =
      sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_IGN;
  p.pid = child;
  p.input = toChild[1];
  p.output = fromChild[0];
  p.exitWatch = p.keeper.report;
  fcntl(p.input, F_SETFL, O_NONBLOCK);
  fcntl(p.output, F_SETFL, O_NONBLOCK);
  return true;
}

void askArmyProgram(ArmyProgram& p, const std::string& message, bool setUp, int pieces,
                    int limitMs) {
  if (!p.inputClosed) p.unsent += message;
  p.asking = true;
  p.limitMs = limitMs;
  p.deadline = nowMs() + limitMs;
  beginAnswer(p.answer, setUp, pieces);
  if (p.unsent.size() > kMostUnreadQuestionBytes) {
    setFault(p, Fault::kNoRead, "left more than 1 MiB of what it was sent unread");
  }
}

Exchange pollArmyProgram(ArmyProgram& p, int waitMs) {
  const long long until = waitMs >= INT_MAX ? LLONG_MAX : nowMs() + waitMs;
  // Only what the program writes, in its order, and the limit decide: an
  // answer whole in time is taken, whatever else the program has done.
  for (;;) {
    if (p.fault == Fault::kNone) flushInput(p);
    const bool open = drainOutput(p);
    const Exchange now = standing(p);
    if (now != Exchange::kPending) return now;
    if (!open) return closedOutput(p);
    const long long time = nowMs();
    if (p.asking && time >= p.deadline) return lateFault(p);
    if (time >= until) return Exchange::kPending;
    pollfd watched[2] = {{p.output, POLLIN, 0},
                         {p.input, static_cast<short>(p.unsent.empty() ? 0 : POLLOUT), 0}};
    long long wait = until - time;
    if (p.asking) wait = std::min(wait, p.deadline - time);
    const int n = poll(watched, p.inputClosed ? 1 : 2, static_cast<int>(wait));
    // Its input closed: nothing more can reach it, which the limit will tell.
    if (n > 0 && !p.inputClosed && (watched[1].revents & POLLERR) != 0) {
      p.inputClosed = true;
      p.unsent.clear();
    }
  }
}

void endArmyProgram(ArmyProgram& p, const std::string& lastLine, bool polite, int graceMs) {
  if (p.pid <= 0) return;
  if (polite && p.unsent.empty() && p.fault == Fault::kNone) {
    p.unsent = lastLine;
    flushInput(p);  // a program gone already is seen below
  }
  close(p.input);
  if (!(polite && waitForExit(p, graceMs))) {
    killpg(p.pid, SIGTERM);
    if (!waitForExit(p, graceMs)) {
      killpg(p.pid, SIGKILL);
      // Its keeper reaps it at once; should it be gone, so is the program.
      waitForExit(p, kKilledShowsMs);
      p.exited = true;
    }
  }
  // Whatever else it started, in its group or not, is below its keeper,
  // which ends it all, and then itself.
  endKeeper(p.keeper, graceMs);
  forgetGroup(p.pid);
  close(p.output);
  const Fault fault = p.fault;
  const std::string detail = p.faultDetail;
  p = ArmyProgram{};
  p.fault = fault;
  p.faultDetail = detail;
}

void killArmyProgramsFromHandler() {
  for (const volatile pid_t& group : gGroups) {
    if (group > 0) kill(-group, SIGKILL);
  }
}

}  // namespace player
