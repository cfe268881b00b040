// velmora-sim: the headless match simulator.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "app/command_line.h"
#include "app/sim_options.h"
#include "player/army_program.h"
#include "sim/simulator.h"

namespace {

constexpr const char* kProgram = "velmora-sim";

// An interrupt, a hang-up or a TERM ends the programs playing sides, and
// the processes sharing out matches, with the simulator.
void endOnSignal(int signal) {
  game::endSimulationFromHandler(signal);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
  game::SimOptions options;
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  if (!app::parseSimOptions(argc, argv, now, options, stderr)) return 2;
  if (options.help) return app::printOutput(kProgram, app::kSimUsage);
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) {
    std::fprintf(stderr, "%s: cannot tell the working folder: %s\n", kProgram,
                 std::strerror(errno));
    return 1;
  }
  options.armies.startFolder = here;
  // A simple command that cannot be found or run is said at once, in one
  // line of ours, before any match: not by the shell of each match.
  for (int i = 0; i < 2; ++i) {
    if (options.armies.commands[i].empty()) continue;
    const std::string problem = player::commandProblem(options.armies.commands[i], here);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: the command of --%s cannot be run: %s\n", kProgram,
                   i == 0 ? "piramides" : "esferas", problem.c_str());
      return 2;
    }
  }
  if (!options.armies.logFolder.empty()) app::makeAbsolute(options.armies.logFolder);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, endOnSignal);
  // A write to a reader that has gone fails with EPIPE rather than ending
  // the simulator where it stands.
  std::signal(SIGPIPE, SIG_IGN);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const game::SimResult result = game::simulate(options, stdout, stderr);
  int error = result.writeError;
  if (error == 0 && std::fflush(stdout) != 0) error = errno;
  if (error == EPIPE) {
    // The reader has read what it wanted (velmora-sim --trace | head): the
    // simulator ends quietly, by SIGPIPE, as other tools do in a pipeline.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  if (error != 0) {
    // Nothing more goes to stdout: what was buffered is lost with it.
    std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, std::strerror(error));
    return 1;
  }
  if (!result.cannotRun.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, result.cannotRun.c_str());
    return 2;
  }
  if (!result.mismatch.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, result.mismatch.c_str());
    return 1;
  }
  return 0;
}
