// The armies of a league, each a name, a command, the folder it runs in and
// a version: the hash of the file its command runs (or a text its author
// gave). A changed file is a new version; the old one keeps its matches.
// `builtin`, the game's own army, is always a member.
#pragma once

#include <string>
#include <vector>

#include "league/league_db.h"

namespace league {

struct Army {
  long long id = 0;
  std::string name;
  int version = 1;
  std::string command;  // empty for builtin
  std::string folder;
  std::string file;  // the file its command runs, or empty
  std::string hash;
  bool current = true;
};

// "hunter v2", as tables show it, and "hunter.v2", as a match's name holds it.
std::string armyLabel(const Army& army);
std::string armyToken(const Army& army);

// Whether a name will do for an army: letters, digits, _ and -, at most 40.
bool validArmyName(const std::string& name);

// Every version of every army, by name and version.
bool readArmies(Database& league, std::vector<Army>* armies, std::string* problem);

// Enters an army (`versionText` empty: its version is its file's hash), or
// a new version of one whose command, folder or version has changed. Says
// what it did in `said`.
bool addArmy(Database& league, const std::string& name, const std::string& command,
             const std::string& folder, const std::string& versionText, std::string* said,
             std::string* problem);

// The file a command run from `folder` runs: the first of its words that
// names a file there, or empty.
std::string commandFile(const std::string& command, const std::string& folder);

// A hash of a file's bytes, as 16 hex digits; empty when it cannot be read.
std::string fileHash(const std::string& path);

// Looks again at the files of the current versions: each that has changed
// enters a new version, said in `said`, one line each.
bool refreshVersions(Database& league, std::vector<std::string>* said, std::string* problem);

}  // namespace league
