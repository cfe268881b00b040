// The league's report: one static index.html that opens from disk, with
// nothing fetched and no script: the table with each program's time per
// turn, the crosstable as a coloured grid, the ratings and their intervals
// plotted, each army's score by board size plotted, and for each pairing
// the command that shows one of its matches in the game. The plots are
// inline SVG.
#pragma once

#include <string>
#include <vector>

#include "league/entries.h"
#include "league/league_db.h"
#include "league/standings.h"

namespace league {

// Writes `folder`/index.html (the folder made if need be), whole or not at
// all; `written` is its path.
bool writeReport(Database& league, const std::vector<Army>& armies, const Standings& standings,
                 const std::string& folder, std::string* written, std::string* problem);

}  // namespace league
