// velmora-league's command line: a command (new, add, play, pending,
// import, table, report, show, matches), its words, and the options each
// command takes, with the one line of error a bad one gets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "league/league_db.h"
#include "league/schedule.h"

namespace app {

extern const char* const kLeagueUsage;

struct LeagueOptions {
  std::string command;
  std::vector<std::string> words;  // after the command: NAME CMD, FILE..., MATCH
  std::string db = "league.db";
  league::LeagueSettings settings;
  bool seedGiven = false;
  std::string folder;   // add: where the army runs (default: here)
  std::string version;  // add: a version's text in place of its file's hash
  league::PlayPlan plan;
  int jobs = 1;
  double seconds = 0;
  std::string reportFolder;
  bool help = false;
};

// Reads the command line; on a mistake writes one line to `err` and
// returns false. `defaultSeed` is the seed when new is given none, and
// `cores` the jobs when play is given none.
bool parseLeagueOptions(int argc, const char* const* argv, std::uint32_t defaultSeed, int cores,
                        LeagueOptions& options, std::FILE* err);

}  // namespace app
