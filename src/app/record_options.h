// velmora-record's command line: which match, how it is filmed, and the
// file it goes to, read with the option kit of every program.
#pragma once

#include <cstdio>

#include "record/film_settings.h"

namespace app {

using record::RecordOptions;

extern const char* const kRecordUsage;

// Reads the command line into `options`. On an unknown option, a bad or
// missing value or options that do not go together, writes one line to
// `err` and returns false.
bool parseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::FILE* err);

}  // namespace app
