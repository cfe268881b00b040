// The children of play, each one match's command under sh in a process
// group of its own, its output and its standard error read without
// blocking; and the claims that let several plays share one league.
#include "league/play.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace league {

namespace {

constexpr int kMostJobs = 64;
volatile pid_t gChildren[kMostJobs] = {};
volatile sig_atomic_t gInterrupted = 0;

struct Running {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  std::string text;
  std::string said;  // its standard error, passed on line by line
  LeagueMatch match;
  std::string id;
  int status = 0;  // as waitpid gives it, once it has ended
};

// Who claims: this process, known by its host, number and start.
struct Claimant {
  std::string host;
  long long pid = 0;
  long long started = 0;
};

double nowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// When a process started, in clock ticks since boot (the 22nd field of its
// stat), or -1 when there is no such process.
long long processStart(long long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The name, in brackets, may hold spaces: the fields are counted after it.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return std::atoll(field.c_str());
  }
  return -1;
}

Claimant thisProcess() {
  Claimant me;
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  me.host = host;
  me.pid = getpid();
  me.started = processStart(me.pid);
  return me;
}

// Whether the play that made a claim is still running.
bool claimLives(const Claimant& me, const std::string& host, long long pid, long long started) {
  // Another machine's play cannot be looked at: its claim stands.
  if (host != me.host) return true;
  return processStart(pid) == started;
}

// Claims the match for this play, unless it is played or another live
// play has it. False with a problem only when the database fails.
bool claim(Database& league, const Claimant& me, const LeagueMatch& m, bool* mine,
           std::string* problem) {
  *mine = false;
  if (!beginWriting(league, problem)) return false;
  Statement played(league.db,
                   "SELECT 1 FROM matches WHERE piramides = ? AND esferas = ? AND nodes = ? AND "
                   "number = ?");
  played.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  Statement held(league.db,
                 "SELECT host, pid, started FROM claims WHERE piramides = ? AND esferas = ? AND "
                 "nodes = ? AND number = ?");
  held.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  bool free = played.step() == SQLITE_DONE;
  if (free && held.step() == SQLITE_ROW) {
    free = !claimLives(me, held.text(0), held.integer(1), held.integer(2));
  }
  if (free) {
    Statement take(league.db, "INSERT OR REPLACE INTO claims VALUES(?, ?, ?, ?, ?, ?, ?)");
    take.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
    take.bind(5, me.host).bind(6, me.pid).bind(7, me.started);
    if (take.step() != SQLITE_DONE) {
      *problem = lastError(league);
      rollBack(league);
      return false;
    }
  }
  if (!commit(league, problem)) return false;
  *mine = free;
  return true;
}

void dropClaim(Database& league, const LeagueMatch& m) {
  Statement drop(league.db,
                 "DELETE FROM claims WHERE piramides = ? AND esferas = ? AND nodes = ? AND "
                 "number = ?");
  drop.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  drop.step();
}

void rememberChild(pid_t pid) {
  for (volatile pid_t& slot : gChildren) {
    if (slot == 0) {
      slot = pid;
      return;
    }
  }
}

void forgetChild(pid_t pid) {
  for (volatile pid_t& slot : gChildren) {
    if (slot == pid) slot = 0;
  }
}

// Starts `command` under sh, its output and standard error on pipes.
bool start(Running& r, const std::string& command, std::string* problem) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    *problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    *problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return false;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    // A play killed outright takes its matches with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // The command is one simple command: sh runs it in its own place.
    const std::string line = "exec " + command;
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    *problem = std::string("cannot start a process: ") + std::strerror(errno);
    close(out[0]);
    close(err[0]);
    return false;
  }
  setpgid(child, child);
  rememberChild(child);
  r.pid = child;
  r.out = out[0];
  r.err = err[0];
  fcntl(r.out, F_SETFL, O_NONBLOCK);
  fcntl(r.err, F_SETFL, O_NONBLOCK);
  return true;
}

// Reads what a pipe holds into `into`; false at its end.
bool drain(int fd, std::string& into) {
  char block[65536];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n > 0) {
      into.append(block, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n != 0;
  }
}

// The child's standard error, whole lines, each said with its match.
void passOn(Running& r, std::FILE* err, bool all) {
  std::size_t end = 0;
  while ((end = r.said.find('\n')) != std::string::npos || (all && !r.said.empty())) {
    const std::string line = r.said.substr(0, end);
    std::fprintf(err, "velmora-league: %s: %s\n", r.id.c_str(), line.c_str());
    r.said.erase(0, end == std::string::npos ? r.said.size() : end + 1);
  }
  std::fflush(err);
}

std::string statusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

PlayOutcome playLeague(Database& league, const std::vector<Army>& armies,
                       const PlayOptions& options, std::FILE* err) {
  PlayOutcome outcome;
  std::vector<LeagueMatch> missing;
  std::string problem;
  if (!missingMatches(league, armies, options.plan, &missing, &problem)) {
    std::fprintf(err, "velmora-league: cannot read %s: %s\n", league.path.c_str(), problem.c_str());
    outcome.stopped = true;
    return outcome;
  }
  const Claimant me = thisProcess();
  const double until = options.seconds > 0 ? nowSeconds() + options.seconds : 0;
  const int jobs = std::max(1, std::min(options.jobs, kMostJobs));
  std::vector<Running> running;
  std::vector<Running> ended;
  std::size_t next = 0;
  bool stopping = false;
  // Starts matches while there is room and time.
  const auto startMatches = [&]() {
    if (gInterrupted != 0 || (until > 0 && nowSeconds() >= until)) stopping = true;
    while (!stopping && static_cast<int>(running.size()) < jobs && next < missing.size()) {
      const LeagueMatch m = missing[next++];
      bool mine = false;
      if (!claim(league, me, m, &mine, &problem)) {
        std::fprintf(err, "velmora-league: cannot claim a match in %s: %s\n", league.path.c_str(),
                     problem.c_str());
        stopping = outcome.stopped = true;
        break;
      }
      if (!mine) continue;
      Running r;
      r.match = m;
      r.id = matchId(m, armies, league.settings);
      if (!start(r, matchCommand(m, armies, league.settings, options.plan, options.simPath),
                 &problem)) {
        std::fprintf(err, "velmora-league: %s: %s\n", r.id.c_str(), problem.c_str());
        dropClaim(league, m);
        stopping = outcome.stopped = true;
        break;
      }
      running.push_back(std::move(r));
    }
  };
  // Takes the result of a match whose command has ended.
  const auto take = [&](Running& r) {
    Taken taken = Taken::kRefused;
    const std::string head = kResultHead + r.id + "\n";
    if (gInterrupted != 0) {
      problem = "stopped";
    } else if (r.text.compare(0, head.size(), head) != 0) {
      problem = "its command wrote no result (" + statusText(r.status) + ")";
    } else {
      taken = takeResult(league, armies, r.id, r.text.substr(head.size()), &problem);
    }
    if (taken == Taken::kKept) ++outcome.taken.kept;
    if (taken == Taken::kAlready) ++outcome.taken.already;
    if (taken == Taken::kRefused) {
      ++outcome.failed;
      if (gInterrupted == 0) {
        std::fprintf(err, "velmora-league: %s: not kept: %s\n", r.id.c_str(), problem.c_str());
      }
      dropClaim(league, r.match);
    }
    if (taken == Taken::kFailed) {
      std::fprintf(err, "velmora-league: cannot keep the result of %s in %s: %s\n", r.id.c_str(),
                   league.path.c_str(), problem.c_str());
      dropClaim(league, r.match);
      stopping = outcome.stopped = true;
    }
  };

  for (startMatches(); !running.empty();) {
    std::vector<pollfd> watched;
    for (const Running& r : running) {
      watched.push_back({r.out, POLLIN, 0});
      watched.push_back({r.err, static_cast<short>(r.err >= 0 ? POLLIN : 0), 0});
    }
    poll(watched.data(), watched.size(), 200);
    for (std::size_t i = 0; i < running.size();) {
      Running& r = running[i];
      if (r.err >= 0 && !drain(r.err, r.said)) {
        close(r.err);
        r.err = -1;
      }
      passOn(r, err, false);
      if (drain(r.out, r.text)) {
        ++i;
        continue;
      }
      // Its output has ended: the match is over, or its command failed.
      if (r.err >= 0) {
        drain(r.err, r.said);
        close(r.err);
      }
      passOn(r, err, true);
      close(r.out);
      while (waitpid(r.pid, &r.status, 0) < 0 && errno == EINTR) {
      }
      forgetChild(r.pid);
      ended.push_back(std::move(r));
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The next matches start before the last ones are checked, so that
    // the checking keeps no job waiting.
    startMatches();
    for (Running& r : ended) take(r);
    ended.clear();
  }
  if (gInterrupted != 0) outcome.stopped = true;
  std::vector<LeagueMatch> left;
  if (missingMatches(league, armies, options.plan, &left, &problem)) {
    outcome.left = static_cast<long long>(left.size());
  }
  return outcome;
}

void endPlayFromHandler(int signal) {
  gInterrupted = 1;
  for (const volatile pid_t& child : gChildren) {
    if (child > 0) kill(-child, signal);
  }
}

bool playInterrupted() { return gInterrupted != 0; }

}  // namespace league
