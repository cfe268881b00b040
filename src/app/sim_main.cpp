// velmora-sim: the headless match simulator.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/command_line.h"
#include "app/sim_options.h"
#include "match/simulator.h"

int main(int argc, char** argv) {
  game::SimOptions options;
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  if (!app::parseSimOptions(argc, argv, now, options, stderr)) return 2;
  if (options.help) return app::printOutput("velmora-sim", app::kSimUsage);
  // A write to a reader that has gone fails with EPIPE rather than ending
  // the simulator where it stands.
  std::signal(SIGPIPE, SIG_IGN);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  int error = game::runSimulation(options, stdout);
  if (error == 0 && std::fflush(stdout) != 0) error = errno;
  if (error == EPIPE) {
    // The reader has read what it wanted (velmora-sim --trace | head): the
    // simulator ends quietly, by SIGPIPE, as other tools do in a pipeline.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  if (error != 0) {
    // Nothing more goes to stdout: what was buffered is lost with it.
    std::fprintf(stderr, "velmora-sim: cannot write the output: %s\n", std::strerror(error));
    return 1;
  }
  return 0;
}
