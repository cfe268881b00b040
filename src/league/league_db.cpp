// The league's database: made, opened and checked, and the small kit its
// readers and writers share. The file says it is a league's in SQLite's
// application id, and its format in the user version.
#include "league/league_db.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace league {

namespace {

// "Vlg1": a league's database, to SQLite and to file(1).
constexpr int kApplicationId = 0x566c6731;

// A writer waits this long for another process's transaction.
constexpr int kBusyMs = 60000;

// Executed inside the transaction createLeague opens, so the tables and the builtin row appear
// together or not at all. matches and claims are keyed by the same four columns, the pairing,
// nodes and number.
constexpr const char* kSchema = R"sql(
CREATE TABLE settings(
  key TEXT PRIMARY KEY,
  value INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE armies(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  command TEXT NOT NULL,   -- empty for the game's own army
  folder TEXT NOT NULL,    -- where it runs
  file TEXT NOT NULL,      -- the file its command runs, or empty
  hash TEXT NOT NULL,      -- of that file, or the version text it was given
  current INTEGER NOT NULL,
  UNIQUE(name, version)
);
CREATE TABLE matches(
  piramides INTEGER NOT NULL REFERENCES armies(id),
  esferas INTEGER NOT NULL REFERENCES armies(id),
  nodes INTEGER NOT NULL,
  number INTEGER NOT NULL,  -- its name is the league seed's match of this number
  winner INTEGER NOT NULL,  -- 0 undecided, 1 piramides, 2 esferas
  turns INTEGER NOT NULL,
  forfeit INTEGER NOT NULL, -- the side that forfeited, or 0
  reason INTEGER NOT NULL,  -- why
  piramides_turns INTEGER NOT NULL,
  piramides_us INTEGER NOT NULL,
  piramides_most_us INTEGER NOT NULL,
  esferas_turns INTEGER NOT NULL,
  esferas_us INTEGER NOT NULL,
  esferas_most_us INTEGER NOT NULL,
  moves BLOB NOT NULL,
  PRIMARY KEY(piramides, esferas, nodes, number)
) WITHOUT ROWID;
CREATE TABLE claims(
  piramides INTEGER NOT NULL,
  esferas INTEGER NOT NULL,
  nodes INTEGER NOT NULL,
  number INTEGER NOT NULL,
  host TEXT NOT NULL,
  pid INTEGER NOT NULL,
  started INTEGER NOT NULL,  -- the process's start, so that a reused pid is not it
  PRIMARY KEY(piramides, esferas, nodes, number)
) WITHOUT ROWID;
INSERT INTO armies(name, version, command, folder, file, hash, current)
  VALUES('builtin', 1, '', '', '', '', 1);
)sql";

// Run on every open, not only on creation. The busy timeout, extended codes, synchronous and
// foreign_keys all belong to the connection and are not kept in the file. The timeout makes a
// locked database wait up to 60 s before giving SQLITE_BUSY.
bool setUp(Database& league, std::string* problem) {
  sqlite3_busy_timeout(league.db, kBusyMs);
  sqlite3_extended_result_codes(league.db, 1);
  // WAL is the file's own. Its commits are not synced one by one: a commit
  // outlives any end of the process (kill -9 too) and a full disk, and a
  // power cut can take back only the last commits, never corrupt the file;
  // a sync a match would cost more than the match on a slow disk.
  return execute(league, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", problem);
}

bool readSettings(Database& league, std::string* problem) {
  Statement s(league.db, "SELECT key, value FROM settings");
  LeagueSettings& out = league.settings;
  int rc = 0;
  int found = 0;
  while ((rc = s.step()) == SQLITE_ROW) {
    const std::string key = s.text(0);
    const long long value = s.integer(1);
    if (key == "seed") out.seed = static_cast<std::uint32_t>(value);
    if (key == "max_turns") out.maxTurns = value;
    if (key == "turn_ms") out.turnMs = static_cast<int>(value);
    if (key == "setup_ms") out.setUpMs = static_cast<int>(value);
    if (key == "memory_mib") out.memoryMib = value;
    ++found;
  }
  if (rc != SQLITE_DONE || found < 5) {
    *problem = league.path + " is not a league's database (its settings are missing)";
    return false;
  }
  return true;
}

}  // namespace

// When preparing fails, SQLite leaves stmt null. step then gives SQLITE_ERROR, so the failure
// shows where callers check, and finalizing a null statement does nothing.
Statement::Statement(sqlite3* db, const char* sql) {
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
}

Statement::~Statement() { sqlite3_finalize(stmt); }

Statement& Statement::bind(int index, long long value) {
  sqlite3_bind_int64(stmt, index, value);
  return *this;
}

Statement& Statement::bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so temporaries are fine to bind.
  // createLeague's std::string(key) is one, dying before step.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bindBlob(int index, const std::string& bytes) {
  sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

int Statement::step() { return stmt == nullptr ? SQLITE_ERROR : sqlite3_step(stmt); }

long long Statement::integer(int column) const { return sqlite3_column_int64(stmt, column); }

// A NULL column reads as "". The length comes from sqlite3_column_bytes, taken after the text
// call, so bytes past an embedded NUL are kept.
std::string Statement::text(int column) const {
  const unsigned char* t = sqlite3_column_text(stmt, column);
  return t == nullptr ? ""
                      : std::string(reinterpret_cast<const char*>(t),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string Statement::blob(int column) const {
  const void* b = sqlite3_column_blob(stmt, column);
  return b == nullptr ? ""
                      : std::string(static_cast<const char*>(b),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// This is the message of the connection's latest call, so callers read it before any other call,
// such as a rollback, replaces it.
std::string lastError(const Database& league) { return sqlite3_errmsg(league.db); }

// sqlite3_exec runs every ;-separated statement in order and stops at the first error. Its own
// message is preferred and freed here, and sqlite3_free on null does nothing.
bool execute(Database& league, const char* sql, std::string* problem) {
  char* message = nullptr;
  if (sqlite3_exec(league.db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *problem = message != nullptr ? message : lastError(league);
  sqlite3_free(message);
  return false;
}

// IMMEDIATE takes the write lock at the start, not at the first write. A read made inside the
// transaction therefore stays true until the commit, as enterVersion's MAX(version) needs. Waiting
// for the lock is bounded by kBusyMs.
bool beginWriting(Database& league, std::string* problem) {
  return execute(league, "BEGIN IMMEDIATE", problem);
}

bool commit(Database& league, std::string* problem) {
  if (execute(league, "COMMIT", problem)) return true;
  // A COMMIT that fails can leave the transaction open; rolling back returns the connection to
  // autocommit for its next writer.
  rollBack(league);
  return false;
}

void rollBack(Database& league) {
  // Autocommit 0 means a transaction is open. Otherwise ROLLBACK would itself fail, so it is
  // skipped.
  if (sqlite3_get_autocommit(league.db) == 0) sqlite3_exec(league.db, "ROLLBACK", 0, 0, 0);
}

bool createLeague(const std::string& path, const LeagueSettings& settings, Database* league,
                  std::string* problem) {
  struct stat what {};
  // Any existing path is refused, even an empty file or a directory, so a new league never writes
  // over something already there.
  if (stat(path.c_str(), &what) == 0) {
    *problem = path + " exists already: a new league needs a new file (--db FILE)";
    return false;
  }
  league->path = path;
  league->settings = settings;
  if (sqlite3_open_v2(path.c_str(), &league->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    *problem = "cannot make " + path + ": " + lastError(*league);
    closeLeague(*league);
    return false;
  }
  std::string why;
  char pragmas[160];
  std::snprintf(pragmas, sizeof pragmas,
                "PRAGMA application_id=%d; PRAGMA user_version=%d; PRAGMA journal_mode=WAL;",
                kApplicationId, kLeagueFormat);
  bool made = setUp(*league, &why) && execute(*league, pragmas, &why) &&
              beginWriting(*league, &why) && execute(*league, kSchema, &why);
  // The same five keys readSettings requires, each stored as an integer.
  const std::pair<const char*, long long> values[] = {{"seed", settings.seed},
                                                      {"max_turns", settings.maxTurns},
                                                      {"turn_ms", settings.turnMs},
                                                      {"setup_ms", settings.setUpMs},
                                                      {"memory_mib", settings.memoryMib}};
  for (const auto& [key, value] : values) {
    if (!made) break;
    Statement s(league->db, "INSERT INTO settings(key, value) VALUES(?, ?)");
    s.bind(1, std::string(key)).bind(2, value);
    made = s.step() == SQLITE_DONE;
    if (!made) why = lastError(*league);
  }
  if (made) made = commit(*league, &why);
  // Nothing half-made is left behind: the connection is closed first, then the file and any side
  // files SQLite made for it are removed.
  if (!made) {
    *problem = "cannot make " + path + ": " + why;
    closeLeague(*league);
    std::remove(path.c_str());
    for (const char* end : {"-wal", "-shm", "-journal"}) std::remove((path + end).c_str());
  }
  return made;
}

bool openLeague(const std::string& path, Database* league, std::string* problem) {
  struct stat what {};
  // stat before opening turns a missing path into its own message naming the command that makes a
  // league. The open below has no SQLITE_OPEN_CREATE, so it never makes a file.
  if (stat(path.c_str(), &what) != 0) {
    *problem = errno == ENOENT ? "no league at " + path + " (velmora-league new makes one)"
                               : "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(what.st_mode)) {
    *problem = path + " is not a league's database (not a file)";
    return false;
  }
  league->path = path;
  if (sqlite3_open_v2(path.c_str(), &league->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *problem = "cannot open " + path + ": " + lastError(*league);
    closeLeague(*league);
    return false;
  }
  std::string why;
  long long application = 0;
  long long format = 0;
  bool ours = setUp(*league, &why);
  if (ours) {
    Statement a(league->db, "PRAGMA application_id");
    // A file that is not SQLite at all usually fails here, on its first read, and `why` carries
    // SQLite's message.
    ours = a.step() == SQLITE_ROW;
    application = a.integer(0);
    if (!ours) why = lastError(*league);
  }
  if (ours) {
    Statement v(league->db, "PRAGMA user_version");
    ours = v.step() == SQLITE_ROW;
    format = v.integer(0);
  }
  if (!ours) {
    *problem = path + " is not a league's database (" + why + ")";
  } else if (application != kApplicationId) {
    *problem = path + " is not a league's database (an SQLite database of something else)";
    ours = false;
  } else if (format > kLeagueFormat) {
    *problem = path + " was made by a newer velmora-league (format " + std::to_string(format) +
               "; this one reads format " + std::to_string(kLeagueFormat) + ")";
    ours = false;
  } else {
    ours = readSettings(*league, problem);
  }
  // On every refusal the connection is closed, so the caller holds an open database only when true
  // is returned.
  if (!ours) closeLeague(*league);
  return ours;
}

void closeLeague(Database& league) {
  if (league.db != nullptr) sqlite3_close(league.db);
  // Nulling the handle makes a second close do nothing.
  league.db = nullptr;
}

}  // namespace league
