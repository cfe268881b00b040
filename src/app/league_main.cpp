// velmora-league: a league of armies, kept in one SQLite database.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/league_options.h"
#include "league/entries.h"
#include "league/play.h"
#include "league/report.h"
#include "league/results.h"
#include "league/schedule.h"
#include "league/standings.h"
#include "player/army_box.h"

namespace {

constexpr const char* kProgram = "velmora-league";

int say(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
  return 1;
}

// Written whole, or said: a full disk or a closed output is an error.
int finish(const std::string& text) {
  errno = 0;
  // Both the write and the flush must succeed, because a buffered write can report success and
  // fail only once fflush pushes the data out.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  // Writes fail with EPIPE instead of killing the process because main ignores SIGPIPE before any
  // command runs.
  if (errno == EPIPE) {
    // The reader has read what it wanted (velmora-league matches | head):
    // the program ends quietly, as other tools do in a pipeline.
    std::signal(SIGPIPE, SIG_DFL);
    // With the default action restored, raising SIGPIPE ends the process by that signal, so a
    // shell pipeline sees the usual quiet death of a writer whose reader left.
    std::raise(SIGPIPE);
  }
  return say(std::string("cannot write the output: ") + std::strerror(errno != 0 ? errno : EIO));
}

// velmora-sim, beside this program.
std::string simulatorPath() {
  char self[4096];
  // readlink writes no terminating NUL, so the path is built from the returned length n; if the
  // link cannot be read, the bare name is left for whoever runs it to find.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "velmora-sim";
  std::string path(self, static_cast<std::size_t>(n));
  // Everything up to and including the last slash is kept, for example /usr/games/velmora-league
  // gives /usr/games/velmora-sim; with no slash rfind returns npos, npos + 1 wraps to 0, and only
  // velmora-sim remains.
  return path.substr(0, path.rfind('/') + 1) + "velmora-sim";
}

// Installed by play for SIGINT, SIGTERM and SIGHUP; it only forwards the signal to the league's
// handler-side stop.
void endOnSignal(int signal) { league::endPlayFromHandler(signal); }

// The database is created and closed at once; the seed is reported with "(from the clock)" when
// --seed was absent, because main passes the current time as the default seed.
int newLeague(const app::LeagueOptions& o) {
  league::Database db;
  std::string problem;
  if (!league::createLeague(o.db, o.settings, &db, &problem)) return say(problem);
  league::closeLeague(db);
  return finish("made the league " + o.db + ", its match names drawn from seed " +
                std::to_string(o.settings.seed) + (o.seedGiven ? "" : " (from the clock)") +
                "; builtin, the game's own army, is its first member\n");
}

int addToLeague(league::Database& db, const app::LeagueOptions& o) {
  // An empty --folder means the working folder.
  std::string folder = o.folder.empty() ? "." : o.folder;
  char real[PATH_MAX];
  struct stat what {};
  // stat proves the folder exists and is a directory before realpath resolves it to an absolute
  // path, so the stored folder does not depend on where velmora-league is later started.
  if (stat(folder.c_str(), &what) != 0 || !S_ISDIR(what.st_mode) ||
      realpath(folder.c_str(), real) == nullptr) {
    return say("--folder " + app::quotedArgument(folder.c_str()) + ": not a folder");
  }
  std::string said;
  std::string problem;
  // The parser has guaranteed exactly two words: the army's name, then the command that runs it.
  if (!league::addArmy(db, o.words[0], o.words[1], real, o.version, &said, &problem)) {
    return say("cannot add " + o.words[0] + ": " + problem);
  }
  return finish(said + "\n");
}

// The armies, their changed files first entered as new versions.
bool currentArmies(league::Database& db, std::vector<league::Army>* armies) {
  std::vector<std::string> said;
  std::string problem;
  // Versions are refreshed before the armies are read, so the list read already holds any version
  // just entered for changed files.
  if (!league::refreshVersions(db, &said, &problem) || !league::readArmies(db, armies, &problem)) {
    say("cannot read " + db.path + ": " + problem);
    return false;
  }
  // The notes about new versions go to stderr, keeping stdout for the command's own result.
  for (const std::string& line : said) std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
  return true;
}

int play(league::Database& db, const app::LeagueOptions& o) {
  // The box is checked before any army is read or match started, so a missing box stops play
  // instead of silently playing unboxed.
  if (o.plan.box) {
    // Never played unboxed quietly: where no box can be made, nothing is.
    const std::string problem = player::boxProblem();
    if (!problem.empty()) return say("--box: " + problem + " (--no-box plays unboxed)");
  }
  std::vector<league::Army> armies;
  if (!currentArmies(db, &armies)) return 1;
  league::PlayOptions p;
  p.plan = o.plan;
  p.jobs = o.jobs;
  p.seconds = o.seconds;
  p.simPath = simulatorPath();
  // The handlers are installed only here, so that every other command still dies at once on an
  // interrupt.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, endOnSignal);
  const std::time_t began = std::time(nullptr);
  const league::PlayOutcome out = league::playLeague(db, armies, p, stderr);
  char line[256];
  // The total played is kept + already + failed; for example 30 kept, 2 already and 1 failed
  // report 33 matches played.
  std::snprintf(line, sizeof line,
                "played %lld matches in %lld s (%lld kept, %lld kept already, %lld not kept); "
                "%lld still to play\n",
                out.taken.kept + out.taken.already + out.failed,
                static_cast<long long>(std::time(nullptr) - began), out.taken.kept,
                out.taken.already, out.failed, out.left);
  // The summary is written before the interruption check, so that even an interrupted run says
  // what it did.
  const int status = finish(line);
  // 130 is 128 + SIGINT, the shell's status for an interrupt, and it is returned whichever of the
  // caught signals stopped play.
  if (league::playInterrupted()) return 130;
  // Exits 1 if the summary could not be written, play stopped early, or any match failed;
  // otherwise 0.
  return status != 0 || out.stopped || out.failed > 0 ? 1 : 0;
}

int pending(league::Database& db, const app::LeagueOptions& o) {
  std::vector<league::Army> armies;
  if (!currentArmies(db, &armies)) return 1;
  std::vector<league::LeagueMatch> missing;
  std::string problem;
  if (!league::missingMatches(db, armies, o.plan, &missing, &problem)) {
    return say("cannot read " + db.path + ": " + problem);
  }
  const std::string sim = simulatorPath();
  std::string text;
  for (const league::LeagueMatch& m : missing) {
    // Each missing match becomes one self-contained shell command line that runs velmora-sim at
    // the path found beside this program.
    text += league::matchCommand(m, armies, db.settings, o.plan, sim) + "\n";
  }
  return finish(text);
}

int import(league::Database& db, const app::LeagueOptions& o) {
  std::vector<league::Army> armies;
  std::string problem;
  // Unlike play and pending, import reads the armies without refreshing their versions first.
  if (!league::readArmies(db, &armies, &problem)) return say(problem);
  league::TakenCount count;
  bool kept = true;
  for (const std::string& file : o.words) {
    if (file == "-") {
      kept = league::takeResults(db, armies, std::cin, "standard input", &count, stderr);
    } else {
      std::ifstream in(file, std::ios::binary);
      // errno here comes from the failed open inside ifstream.
      if (!in) return say("cannot read " + file + ": " + std::strerror(errno));
      kept = league::takeResults(db, armies, in, file, &count, stderr);
    }
    // Files are taken in order and the loop stops at the first one takeResults refuses whole; the
    // counts gathered so far are still written.
    if (!kept) break;
  }
  char line[160];
  std::snprintf(line, sizeof line, "%lld results kept, %lld kept already, %lld refused\n",
                count.kept, count.already, count.refused);
  const int status = finish(line);
  // Any refused result makes the exit status 1, even when every file was read.
  return status != 0 || !kept || count.refused > 0 ? 1 : 0;
}

// The armies and their standings; false with the problem said.
bool readTable(league::Database& db, std::vector<league::Army>* armies,
               league::Standings* standings) {
  std::string problem;
  // The standings need the armies already read, and the && skips them when that fails; in either
  // case problem holds the reason.
  if (league::readArmies(db, armies, &problem) &&
      league::readStandings(db, *armies, standings, &problem)) {
    return true;
  }
  say("cannot read " + db.path + ": " + problem);
  return false;
}

int table(league::Database& db) {
  std::vector<league::Army> armies;
  league::Standings standings;
  if (!readTable(db, &armies, &standings)) return 1;
  return finish(league::tableText(standings));
}

int report(league::Database& db, const app::LeagueOptions& o) {
  std::vector<league::Army> armies;
  league::Standings standings;
  if (!readTable(db, &armies, &standings)) return 1;
  std::string problem;
  std::string written;
  if (!league::writeReport(db, armies, standings, o.reportFolder, &written, &problem)) {
    return say(problem);
  }
  return finish("wrote " + written + "\n");
}

int show(league::Database& db, const app::LeagueOptions& o) {
  std::vector<league::Army> armies;
  std::string trace;
  std::string problem;
  // matchTrace needs the armies, so it runs only after they are read.
  if (!league::readArmies(db, &armies, &problem) ||
      !league::matchTrace(db, armies, o.words[0], &trace, &problem)) {
    return say(problem);
  }
  return finish(trace);
}

int matches(league::Database& db) {
  std::vector<league::Army> armies;
  std::string text;
  std::string problem;
  if (!league::readArmies(db, &armies, &problem) ||
      !league::matchList(db, armies, &text, &problem)) {
    return say("cannot read " + db.path + ": " + problem);
  }
  return finish(text);
}

}  // namespace

int main(int argc, char** argv) {
  app::LeagueOptions o;
  // sysconf returns -1 when it cannot tell, so the count is clamped to 1..64, the range --jobs
  // accepts; for example 128 cores give 64 jobs and -1 gives 1.
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // The current time, cut to 32 bits, is the seed when new is given no --seed.
  if (!app::parseLeagueOptions(argc, argv, static_cast<std::uint32_t>(std::time(nullptr)),
                               static_cast<int>(cores < 1    ? 1
                                                : cores > 64 ? 64
                                                             : cores),
                               o, stderr)) {
    // Exit status 2 marks a usage error; the parser has already written its one line.
    return 2;
  }
  if (o.help) return app::printOutput(kProgram, app::kLeagueUsage);
  // A write to a reader that has gone fails with EPIPE, said once.
  std::signal(SIGPIPE, SIG_IGN);
  // new is handled before openLeague, because the database it makes does not exist yet.
  if (o.command == "new") return newLeague(o);
  league::Database db;
  std::string problem;
  if (!league::openLeague(o.db, &db, &problem)) return say(problem);
  int status = 0;
  // The parser allows only names from its command table, so exactly one of these comparisons
  // matches.
  if (o.command == "add") status = addToLeague(db, o);
  if (o.command == "play") status = play(db, o);
  if (o.command == "pending") status = pending(db, o);
  if (o.command == "import") status = import(db, o);
  if (o.command == "table") status = table(db);
  if (o.command == "report") status = report(db, o);
  if (o.command == "show") status = show(db, o);
  if (o.command == "matches") status = matches(db);
  // Every command returns its status instead of exiting, so the database is closed on every path
  // after it was opened.
  league::closeLeague(db);
  return status;
}
