// velmora: the command line, the banner, then the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/game_options.h"
#include "app/start_up.h"

namespace {

constexpr const char* kProgram = "velmora";

}  // namespace

int main(int argc, char** argv) {
  app::GameOptions options;
  // Exit status 2 marks a usage error; the parser has written its one line.
  if (!app::parseGameOptions(argc, argv, options, stderr)) return 2;
  if (options.help) return app::printOutput(kProgram, app::kGameUsage);
  if (options.version) return app::printOutput(kProgram, "velmora " VELMORA_VERSION "\n");
  // The trace and replay paths are made absolute before any chdir, since they were given relative
  // to the user's folder and would otherwise resolve inside the data folder.
  if (!app::makeAbsolute(options.trace)) {
    std::fprintf(stderr, "%s: cannot tell where the trace %s goes: %s\n", kProgram,
                 app::quotedArgument(options.trace.c_str()).c_str(), std::strerror(errno));
    return 1;
  }
  if (!app::makeAbsolute(options.replay)) {
    std::fprintf(stderr, "%s: cannot tell where the trace %s is: %s\n", kProgram,
                 app::quotedArgument(options.replay.c_str()).c_str(), std::strerror(errno));
    return 1;
  }
  // The programs that play sides run in the folder the user started in.
  std::string here;
  // The user's folder is captured before the chdir below, so programs that play sides can still be
  // run there.
  if (!app::makeAbsolute(here = ".")) {
    std::fprintf(stderr, "%s: cannot tell the working folder: %s\n", kProgram,
                 std::strerror(errno));
    return 1;
  }
  // An empty data folder leaves the working folder as it is.
  if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot use the data folder %s: %s\n", kProgram,
                 app::quotedArgument(options.dataDir.c_str()).c_str(), std::strerror(errno));
    return 1;
  }

  std::printf("\n Velmora");
  std::printf(
      "\n\n Piramides contra esferas, por turnos, en un tablero al azar.\n"
      " El equipo de Velmora, 2026.\n\n");
  // The banner is flushed so it appears before startUp hands control to the game.
  std::fflush(stdout);
  app::startUp(argc, argv, options, here);
  return 0;
}
