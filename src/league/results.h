// A match's result taken into the league, and given back. A result is what
// a match's command (league/schedule.h) writes: its head line, the trace
// velmora-sim printed, and each program's times. It counts only once it has
// been played again from its trace and found the same, byte for byte; then
// its name, players, outcome, times and the programs' answers are kept, and
// nothing else: the trace is rebuilt from them when asked for.
#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "league/entries.h"
#include "league/league_db.h"
#include "league/schedule.h"

namespace league {

enum class Taken {
  kKept,
  kAlready,  // kept before: it counts once
  kRefused,  // not a result of this league's, or one that does not replay
  kFailed,   // the database could not keep it (a full disk): stop
};

// One result, its head line's id and the lines after it.
Taken takeResult(Database& league, const std::vector<Army>& armies, const std::string& id,
                 const std::string& text, std::string* problem);

struct TakenCount {
  long long kept = 0;
  long long already = 0;
  long long refused = 0;
};

// Every result read from `in`, such as a file of them that a job runner
// gathered, one result in memory at a time: each refused one said on
// `err`, one line each. False, after its line, when the database cannot
// keep one.
bool takeResults(Database& league, const std::vector<Army>& armies, std::istream& in,
                 const std::string& source, TakenCount* count, std::FILE* err);

// The trace of a match played, as its command wrote it.
bool matchTrace(Database& league, const std::vector<Army>& armies, const std::string& id,
                std::string* trace, std::string* problem);

// Every match played, a line each: its id, winner, turns and any forfeit,
// in the order of their ids.
bool matchList(Database& league, const std::vector<Army>& armies, std::string* text,
               std::string* problem);

}  // namespace league
