// Inside velmora-sim: one match played and written, and the tally of many,
// shared by the simulator's ways of playing them (one after another, shared
// out among processes, replayed from a trace).
#pragma once

#include <cstdio>
#include <string>

#include "match/match_trace.h"
#include "sim/simulator.h"

namespace game {

// Match `number` set up (from its tournament name, or the one named match)
// and played to its end, its lines written to `out` as the options ask,
// after `header` once it is set up.
struct PlayedMatch {
  MatchRecord record;
  std::string complaint;  // a forfeit said to a person, or empty
  std::string cannotRun;  // a command that could not be run at the first match: none was played
};
PlayedMatch playMatch(const SimOptions& options, long long number, TraceOutput& out,
                      const std::string& header = "");

// The store as a new velmora-sim process has it, ready for the first match.
void prepareSimulation(const SimOptions& options);

// What the summary counts.
struct SimTally {
  long long matches = 0;
  long long wins[3] = {0, 0, 0};  // by armies::Side
  long long undecided = 0;
  long long turns = 0;
  long long forfeits[3] = {0, 0, 0};  // by the side that forfeited
};
void tallyMatch(SimTally& tally, const MatchRecord& record);

// The header the output begins with: the CSV's (with the forfeit's columns
// where a program plays), the turns', or none; and a CSV row.
std::string outputHeader(const SimOptions& options);
void writeCsvHeader(TraceOutput& out);
void writeCsvRow(TraceOutput& out, const MatchRecord& record);

// The summary line, and where a program plays each side's line with its win
// rate.
void writeSummary(TraceOutput& out, const SimTally& tally);

// Says a forfeit on `err`: "velmora-sim: match 3 (0a1b2c3dP): the piramides
// program gave no answer within 1000 ms; the esferas win".
void sayComplaint(std::FILE* err, const MatchRecord& record, const std::string& complaint);

// The same, and with --army-log the line goes to the end of the log of the
// program that forfeited too.
void sayForfeit(const SimOptions& options, std::FILE* err, const MatchRecord& record,
                const std::string& complaint);

// The matches shared out among options.jobs processes, written in order
// after `header`.
SimResult playInWorkers(const SimOptions& options, const std::string& header, TraceOutput& out,
                        std::FILE* err, SimTally& tally);

// The trace options.replay names, played again and held against itself.
SimResult replayTrace(const SimOptions& options, TraceOutput& out, std::FILE* err);

// The same, the trace read from `in` (options.replay its name in messages).
SimResult replayTraceFrom(std::FILE* in, const SimOptions& options, TraceOutput& out,
                          std::FILE* err);

}  // namespace game
