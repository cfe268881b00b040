// `velmora-league play`: the league's missing matches played here, each by
// the very command `pending` prints, run by sh in a child of its own, up to
// J at once, its output taken as `import` takes a file's. Plays running on
// one database share the work: each match is claimed in the database before
// it is started, and a claim whose play has died (kill -9, a crash) is
// taken back by the next. Each finished match is kept in its own
// transaction the moment it ends.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "league/entries.h"
#include "league/league_db.h"
#include "league/results.h"
#include "league/schedule.h"

namespace league {

struct PlayOptions {
  PlayPlan plan;
  int jobs = 1;
  double seconds = 0;  // no match is started after this long; 0: no limit
  std::string simPath;
};

struct PlayOutcome {
  TakenCount taken;
  long long failed = 0;  // matches whose command gave no result that counts
  long long left = 0;    // matches still to play when it stopped
  bool stopped = false;  // the database could not keep a result, or a signal came
};

PlayOutcome playLeague(Database& league, const std::vector<Army>& armies,
                       const PlayOptions& options, std::FILE* err);

// For a handler of a signal that ends the process: the matches running are
// ended with it.
void endPlayFromHandler(int signal);

// Whether a signal has asked play to stop.
bool playInterrupted();

}  // namespace league
