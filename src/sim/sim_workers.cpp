// A tournament shared out among processes: worker w of J plays matches w+1,
// w+1+J, ... (each match fixed by its tournament name, whoever plays it)
// and hands each one's lines and numbers to the first process, which writes
// them in the matches' order. So the output is the same whatever J. The
// workers are forked once the store is ready; a worker ends with the first
// process, and takes its programs with it.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/army_program.h"
#include "player/whole_io.h"
#include "sim/sim_local.h"

namespace game {

using player::readAll;
using player::writeAll;

namespace {

constexpr int kMostWorkers = 64;
volatile pid_t gWorkers[kMostWorkers] = {};

// What a worker says of one match, ahead of its texts.
struct MatchNote {
  std::int64_t number = 0;
  std::int32_t winner = 0;
  std::int32_t forfeitSide = 0;
  std::int64_t turns = 0;
  std::int32_t forfeit = 0;
  std::int32_t cannotRun = 0;  // 1: the texts are the reason, and the worker has stopped
  ThinkTimes thinking[2];
  std::uint64_t textBytes = 0;
  std::uint64_t complaintBytes = 0;
};

// A worker told to stop, or left by the first process, ends its programs
// with it.
void endWorker(int) {
  player::killArmyProgramsFromHandler();
  _exit(143);
}

[[noreturn]] void runWorker(const SimOptions& options, int worker, int fd) {
  struct sigaction ending {};
  ending.sa_handler = endWorker;
  sigaction(SIGTERM, &ending, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) endWorker(SIGTERM);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&text, &size);
  for (long long match = worker + 1; match <= options.matches; match += options.jobs) {
    TraceOutput out{memory};
    const PlayedMatch played = playMatch(options, match, out);
    std::fflush(memory);
    MatchNote note;
    note.number = match;
    note.winner = played.record.winner;
    note.forfeitSide = played.record.forfeitSide;
    note.turns = played.record.turns;
    note.forfeit = static_cast<std::int32_t>(played.record.forfeit);
    note.cannotRun = played.cannotRun.empty() ? 0 : 1;
    note.thinking[0] = played.record.thinking[0];
    note.thinking[1] = played.record.thinking[1];
    const std::string& said = note.cannotRun != 0 ? played.cannotRun : played.complaint;
    note.textBytes = note.cannotRun != 0 ? 0 : size;
    note.complaintBytes = said.size();
    if (!writeAll(fd, &note, sizeof note) || !writeAll(fd, text, note.textBytes) ||
        !writeAll(fd, said.data(), said.size()) || note.cannotRun != 0) {
      break;
    }
    std::rewind(memory);
    size = 0;
  }
  std::fclose(memory);
  std::free(text);
  _exit(0);
}

void stopWorkers(const std::vector<pid_t>& workers) {
  for (pid_t w : workers) kill(w, SIGTERM);
  for (pid_t w : workers) {
    while (waitpid(w, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (volatile pid_t& slot : gWorkers) slot = 0;
}

}  // namespace

SimResult playInWorkers(const SimOptions& options, const std::string& header, TraceOutput& out,
                        std::FILE* err, SimTally& tally) {
  SimResult result;
  const int jobs = static_cast<int>(
      std::min<long long>({static_cast<long long>(options.jobs), options.matches, kMostWorkers}));
  SimOptions shared = options;
  shared.jobs = jobs;
  std::fflush(out.file);
  std::fflush(err);
  std::vector<pid_t> workers;
  std::vector<int> pipes;
  for (int w = 0; w < jobs; ++w) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      result.cannotRun = std::string("cannot make a pipe: ") + std::strerror(errno);
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      for (int fd : pipes) close(fd);
      runWorker(shared, w, ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      result.cannotRun = std::string("cannot start a process: ") + std::strerror(errno);
      break;
    }
    workers.push_back(pid);
    gWorkers[w] = pid;
    pipes.push_back(ends[0]);
  }
  std::string text;
  std::string said;
  for (long long match = 1; result.cannotRun.empty() && match <= options.matches; ++match) {
    const int fd = pipes[static_cast<std::size_t>((match - 1) % jobs)];
    MatchNote note;
    bool whole = readAll(fd, &note, sizeof note) && note.number == match;
    if (whole) {
      text.resize(note.textBytes);
      said.resize(note.complaintBytes);
      whole = readAll(fd, text.data(), text.size()) && readAll(fd, said.data(), said.size());
    }
    if (!whole) {
      result.cannotRun = "a process playing matches ended before match " + std::to_string(match);
      break;
    }
    if (note.cannotRun != 0) {
      result.cannotRun = said;
      break;
    }
    if (match == 1 && !header.empty()) emitTrace(out, "%s", header.c_str());
    if (out.error == 0 && !text.empty()) emitTrace(out, "%s", text.c_str());
    MatchRecord record;
    record.number = note.number;
    record.winner = note.winner;
    record.turns = note.turns;
    record.forfeitSide = note.forfeitSide;
    record.forfeit = static_cast<player::Fault>(note.forfeit);
    record.thinking[0] = note.thinking[0];
    record.thinking[1] = note.thinking[1];
    if (!said.empty()) {
      // The name is the tournament's (a worker's complaint has it too).
      record.name = tournamentMatchName(options.seed, match);
      sayForfeit(options, err, record, said);
    }
    tallyMatch(tally, record);
    if (out.error != 0) break;
  }
  for (int fd : pipes) close(fd);
  stopWorkers(workers);
  return result;
}

void endSimulationFromHandler(int signal) {
  for (const volatile pid_t& w : gWorkers) {
    if (w > 0) kill(w, signal);
  }
  player::killArmyProgramsFromHandler();
}

}  // namespace game
