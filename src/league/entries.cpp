// The league's armies and their versions, in its armies table.
#include "league/entries.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace league {

namespace {

// What a version given as text keeps as its hash: never a file's.
constexpr const char* kVersionTextMark = "text:";

bool isRegularFile(const std::string& path) {
  struct stat what {};
  return stat(path.c_str(), &what) == 0 && S_ISREG(what.st_mode);
}

// A new version of `name` (the first when it has none), made current.
bool enterVersion(Database& league, const std::string& name, const std::string& command,
                  const std::string& folder, const std::string& file, const std::string& hash,
                  int* version, std::string* problem) {
  // Reading the highest version and inserting the next happen inside one write transaction, so two
  // processes entering the same name cannot both pick the same number. With versions 1 and 2 in
  // the table, COALESCE gives 2 and the new row is 3. With none, MAX is NULL, COALESCE gives 0 and
  // the new row is 1.
  if (!beginWriting(league, problem)) return false;
  Statement last(league.db, "SELECT COALESCE(MAX(version), 0) FROM armies WHERE name = ?");
  last.bind(1, name);
  *version = last.step() == SQLITE_ROW ? static_cast<int>(last.integer(0)) + 1 : 1;
  // The older rows of the name are cleared before the new row is added with current = 1, so what
  // this code writes leaves one current version per name.
  Statement old(league.db, "UPDATE armies SET current = 0 WHERE name = ?");
  old.bind(1, name);
  Statement add(league.db,
                "INSERT INTO armies(name, version, command, folder, file, hash, current) "
                "VALUES(?, ?, ?, ?, ?, ?, 1)");
  add.bind(1, name).bind(2, *version).bind(3, command).bind(4, folder).bind(5, file).bind(6, hash);
  // If the UPDATE fails, the INSERT never runs. The rollback must come after lastError, because it
  // would replace the connection's message.
  if (old.step() != SQLITE_DONE || add.step() != SQLITE_DONE) {
    *problem = lastError(league);
    rollBack(league);
    return false;
  }
  return commit(league, problem);
}

}  // namespace

std::string armyLabel(const Army& army) { return army.name + " v" + std::to_string(army.version); }

std::string armyToken(const Army& army) { return army.name + ".v" + std::to_string(army.version); }

// size() counts bytes, and any byte outside ASCII fails the character test. "hunter-2" passes; an
// empty name or one of 41 characters fails.
bool validArmyName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
    if (!fits) return false;
  }
  return true;
}

// Rows come sorted by name, then version, so each army's versions sit together, oldest first. On a
// failing step, `armies` keeps the rows read before it.
bool readArmies(Database& league, std::vector<Army>* armies, std::string* problem) {
  Statement s(league.db,
              "SELECT id, name, version, command, folder, file, hash, current FROM armies "
              "ORDER BY name, version");
  armies->clear();
  int rc = 0;
  while ((rc = s.step()) == SQLITE_ROW) {
    Army a;
    a.id = s.integer(0);
    a.name = s.text(1);
    a.version = static_cast<int>(s.integer(2));
    a.command = s.text(3);
    a.folder = s.text(4);
    a.file = s.text(5);
    a.hash = s.text(6);
    a.current = s.integer(7) != 0;
    armies->push_back(a);
  }
  if (rc != SQLITE_DONE) *problem = lastError(league);
  return rc == SQLITE_DONE;
}

// Words are split on spaces only. When a word runs to the end, `end` is npos: substr then takes
// the rest and the loop stops. With folder "/srv/a" and command "python3 ./bots/h.py",
// "/srv/a/python3" is tried first. If no such file exists, "/srv/a/bots/h.py" is tried next.
std::string commandFile(const std::string& command, const std::string& folder) {
  std::size_t at = 0;
  while ((at = command.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = command.find(' ', at);
    const std::string word = command.substr(at, end - at);
    at = end;
    const std::string path =
        std::filesystem::path(word[0] == '/' ? word : folder + "/" + word).lexically_normal();
    if (isRegularFile(path)) return path;
  }
  return "";
}

std::string fileHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  // FNV-1a, 64 bits: enough to tell one version of a file from the next.
  std::uint64_t h = 0xcbf29ce484222325ull;
  char block[65536];
  // After the last full block, read fails but gcount still holds the bytes of the short tail, so
  // that tail is hashed too. An empty file reads without error and still gives a 16-digit hash,
  // unlike the "" of an unreadable one.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      h ^= static_cast<unsigned char>(block[i]);
      h *= 0x100000001b3ull;
    }
  }
  // 16 digits and the terminating NUL fit in 20.
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

bool addArmy(Database& league, const std::string& name, const std::string& command,
             const std::string& folder, const std::string& versionText, std::string* said,
             std::string* problem) {
  const std::string file = commandFile(command, folder);
  // With no version text and no file, fileHash("") cannot open the file and gives "", which is not
  // an error. Only a named file that cannot be read is refused. A version text carries the mark's
  // colon, which hex digits never contain, so it cannot equal a file's hash.
  std::string hash = versionText.empty() ? fileHash(file) : kVersionTextMark + versionText;
  if (versionText.empty() && !file.empty() && hash.empty()) {
    *problem = "cannot read " + file;
    return false;
  }
  std::vector<Army> armies;
  if (!readArmies(league, &armies, problem)) return false;
  // Only the current version is compared. An older version with the same command, folder and hash
  // does not stop a new one from being entered.
  for (const Army& a : armies) {
    if (a.name != name || !a.current) continue;
    if (a.command == command && a.folder == folder && a.hash == hash) {
      *said = armyLabel(a) + " is in the league already, unchanged";
      return true;
    }
  }
  int version = 0;
  if (!enterVersion(league, name, command, folder, file, hash, &version, problem)) return false;
  Army added;
  added.name = name;
  added.version = version;
  *said = "entered " + armyLabel(added) +
          (file.empty()
               ? std::string(", whose command names no file")
               : ", running " + file + (versionText.empty() ? "" : ", version " + versionText));
  return true;
}

// Each changed file enters its version in its own transaction. A failure partway keeps the
// versions entered before it, and `said` already lists them.
bool refreshVersions(Database& league, std::vector<std::string>* said, std::string* problem) {
  std::vector<Army> armies;
  if (!readArmies(league, &armies, problem)) return false;
  for (const Army& a : armies) {
    // rfind at position 0 is a prefix test: versions given as text are never re-hashed.
    if (!a.current || a.file.empty() || a.hash.rfind(kVersionTextMark, 0) == 0) continue;
    const std::string now = fileHash(a.file);
    // A file that can no longer be read is skipped rather than treated as a change.
    if (now.empty() || now == a.hash) continue;
    int version = 0;
    if (!enterVersion(league, a.name, a.command, a.folder, a.file, now, &version, problem)) {
      return false;
    }
    Army next = a;
    next.version = version;
    said->push_back(a.file + " has changed since " + armyLabel(a) + ": it plays as " +
                    armyLabel(next));
  }
  return true;
}

}  // namespace league
