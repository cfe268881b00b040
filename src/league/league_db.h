// The league's one database, in SQLite: its settings, its armies with their
// versions, the matches played with what their programs answered, and the
// claims of the plays running on it. Every change is a transaction of its
// own, in WAL mode, so that a process killed at any moment, a full disk or
// two processes at once lose no finished match and corrupt nothing. A file
// that is not a league's, or is a newer velmora-league's, is refused.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace league {

// The database's format: a newer one is refused, with this number said.
constexpr int kLeagueFormat = 1;

// What a league's matches are played with, fixed when it is made.
struct LeagueSettings {
  std::uint32_t seed = 0;  // where its match names come from
  long long maxTurns = 2000;
  int turnMs = 1000;
  int setUpMs = 5000;
  long long memoryMib = 2048;
};

struct Database {
  sqlite3* db = nullptr;
  std::string path;
  LeagueSettings settings;
};

// Makes a new league at `path` (a file that must not exist yet).
bool createLeague(const std::string& path, const LeagueSettings& settings, Database* league,
                  std::string* problem);

// Opens the league at `path`, refusing what is not one, or is of a newer
// format.
bool openLeague(const std::string& path, Database* league, std::string* problem);

void closeLeague(Database& league);

// A statement, finalized when it goes.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Binds the values from parameter 1 on.
  Statement& bind(int index, long long value);
  Statement& bind(int index, const std::string& text);
  Statement& bindBlob(int index, const std::string& bytes);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  long long integer(int column) const;
  std::string text(int column) const;
  std::string blob(int column) const;
};

// Runs SQL with no result; false with the database's message.
bool execute(Database& league, const char* sql, std::string* problem);

// BEGIN IMMEDIATE, waiting for another process's transaction to end.
bool beginWriting(Database& league, std::string* problem);
bool commit(Database& league, std::string* problem);
void rollBack(Database& league);

// The database's last message.
std::string lastError(const Database& league);

}  // namespace league
