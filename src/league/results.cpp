// Results checked, kept and given back. The check is the simulator's own
// reading of a trace (game::readReplay), which plays it again; the match is
// then played once more from what will be kept, and must give the very
// bytes it came with, so that what `show` gives is the match's trace.
#include "league/results.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "league/move_codec.h"
#include "player/fault.h"
#include "sim/match_replay.h"
#include "sim/trace_reader.h"
#include "sim/trace_replay.h"

namespace league {

namespace {

// The trace of a match of 2,000 turns at 510 nodes is far smaller; a
// result larger than this is not held in memory.
constexpr std::size_t kMostResultBytes = 256u << 20;

// A program's times over its turns, from its line "times esferas turns=16
// mean_ms=2.104 max_ms=5.310 total_ms=33.660".
struct Times {
  // turns is a plain count; the other two fields are microseconds.
  long long turns = 0;
  long long totalUs = 0;
  long long mostUs = 0;
};

// Reads the number after " key=" as milliseconds and returns whole microseconds, rounded:
// max_ms=5.310 gives 5310. The leading space keeps a key from matching the tail of a longer one;
// -1 means absent, unreadable, negative or above 1e12.
long long microseconds(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return -1;
  // Skips the space, the key and the equals sign.
  const char* text = line.c_str() + at + key.size() + 2;
  char* end = nullptr;
  const double ms = std::strtod(text, &end);
  if (end == text || ms < 0 || ms > 1e12) return -1;
  return static_cast<long long>(ms * 1000 + 0.5);
}

// The trace and the times lines after it; false when a times line will not
// do.
bool splitResult(const std::string& text, std::string* trace, Times times[2]) {
  // Walks the text backward a line at a time; end is just past the current line's newline, or the
  // text's end.
  std::size_t end = text.size();
  while (end > 0) {
    // Searching from end - 2 steps over the current line's own newline to the one before it.
    const std::size_t previous = end >= 2 ? text.rfind('\n', end - 2) : std::string::npos;
    const std::size_t from = previous == std::string::npos ? 0 : previous + 1;
    const std::string line = text.substr(from, end - from);
    // The first line from the end that is not a times line stops the walk; everything before it is
    // the trace, and with no times lines the whole text is trace and the times stay zero.
    if (line.rfind("times ", 0) != 0) break;
    // 0 for piramides and 1 for esferas, indexing times; any other side refuses the whole result.
    // When a side has two lines, the earlier one, read last, wins.
    const int side = line.rfind("times piramides ", 0) == 0 ? 0
                     : line.rfind("times esferas ", 0) == 0 ? 1
                                                            : -1;
    const long long turns = microseconds(line, "turns");
    if (side < 0 || turns < 0) return false;
    // The turn count went through the millisecond reader, so 16 came back as 16000; (16000 + 500)
    // / 1000 brings it back to 16.
    times[side].turns = (turns + 500) / 1000;
    times[side].totalUs = microseconds(line, "total_ms");
    times[side].mostUs = microseconds(line, "max_ms");
    if (times[side].totalUs < 0 || times[side].mostUs < 0) return false;
    end = from;
  }
  *trace = text.substr(0, end);
  return true;
}

// How a match ended, as its result line says it: "result 1
// winner=PIRAMIDES turns=32 forfeit=ESFERAS reason=timeout".
struct Outcome {
  // winner and forfeitSide use 1 for piramides, 2 for esferas and 0 for neither, as sideOfWord
  // gives them.
  int winner = 0;
  long long turns = 0;
  int forfeitSide = 0;
  player::Fault forfeit = player::Fault::kNone;
};

int sideOfWord(const std::string& word) {
  return word == "PIRAMIDES" ? 1 : word == "ESFERAS" ? 2 : 0;
}

bool readOutcome(const std::string& trace, Outcome* outcome) {
  // Only the last result line counts, and it must follow a newline, so a text that starts with one
  // is not read.
  const std::size_t at = trace.rfind("\nresult ");
  if (at == std::string::npos) return false;
  // The line runs to the next newline or, when there is none, to the end.
  std::istringstream words(trace.substr(at + 1, trace.find('\n', at + 1) - at - 1));
  for (std::string w; words >> w;) {
    const std::size_t equals = w.find('=');
    const std::string key = w.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : w.substr(equals + 1);
    if (key == "winner") outcome->winner = sideOfWord(value);
    if (key == "turns") outcome->turns = std::atoll(value.c_str());
    if (key == "forfeit") outcome->forfeitSide = sideOfWord(value);
    if (key == "reason") outcome->forfeit = player::faultOfWord(value.c_str());
  }
  // Keys absent from the line keep their defaults; only a positive turn count makes the outcome
  // usable.
  return outcome->turns > 0;
}

// The trace read and played again by the simulator's reader, from a file in
// memory.
bool checkTrace(const std::string& trace, std::vector<game::ReplayedMatch>* matches,
                std::string* problem) {
  // The reader takes a path, so the trace goes into an anonymous in-memory file reached through
  // /proc/self/fd.
  const int fd = memfd_create("velmora-league-result", MFD_CLOEXEC);
  if (fd < 0) {
    *problem = std::string("cannot hold a result in memory: ") + std::strerror(errno);
    return false;
  }
  bool whole = true;
  // write may take less than asked, so it loops; a zero or failed write stops the loop and the
  // reader is not called.
  for (std::size_t at = 0; whole && at < trace.size();) {
    const ssize_t n = write(fd, trace.data() + at, trace.size() - at);
    whole = n > 0;
    if (whole) at += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  game::ReplayRequest request;
  request.path = path;
  request.program = "velmora-league";
  const bool read = whole && game::readReplay(request, matches, problem);
  close(fd);
  // A write failure replaces whatever message was there, since the reader never ran.
  if (!whole) *problem = std::string("cannot hold a result in memory: ") + std::strerror(errno);
  // The reader names the file: here it is the result.
  if (problem->rfind(path, 0) == 0) *problem = "the trace" + problem->substr(path.size());
  return read;
}

// The next line of `in`, without its newline, and whether it had one; a
// line longer than `most` is kept to that many bytes. False at the end.
bool nextLine(std::istream& in, std::string& line, std::size_t most, bool* ended) {
  // Reads the stream buffer byte by byte; bytes past most are dropped while the rest of the line
  // is still consumed, so an overlong line still ends at its newline.
  line.clear();
  std::streambuf* from = in.rdbuf();
  *ended = false;
  for (;;) {
    const int c = from->sbumpc();
    // At the end a last line without a newline is still returned, but an empty one is not.
    if (c == std::char_traits<char>::eof()) return !line.empty();
    if (c == '\n') {
      *ended = true;
      return true;
    }
    if (line.size() < most) line += static_cast<char>(c);
  }
}

// An army plays as a program only when it is known and has a command; an unknown id counts as not
// a program.
bool programPlays(const std::vector<Army>& armies, long long id) {
  const Army* a = armyById(armies, id);
  return a != nullptr && !a->command.empty();
}

}  // namespace

Taken takeResult(Database& league, const std::vector<Army>& armies, const std::string& id,
                 const std::string& text, std::string* problem) {
  LeagueMatch m;
  // The id must name a match of this league before anything in the text is read.
  if (!parseMatchId(id, armies, league.settings, &m, problem)) return Taken::kRefused;
  std::string trace;
  Times times[2];
  if (!splitResult(text, &trace, times)) {
    *problem = "a times line that cannot be read";
    return Taken::kRefused;
  }
  std::vector<game::ReplayedMatch> matches;
  if (!checkTrace(trace, &matches, problem)) return Taken::kRefused;
  const game::ReplayedMatch& r = matches.front();
  const game::MatchName name = leagueMatchName(league.settings, m.number);
  // The trace must hold exactly one match, numbered 1, on the id's board, with the opening and
  // random state the league gives the match number, and with programs on the same sides as the
  // id's armies.
  if (matches.size() != 1 || r.number != 1 || r.nodes != m.nodes ||
      r.name.randomState != name.randomState || r.name.opening != name.opening ||
      r.programs[0] != programPlays(armies, m.piramides) ||
      r.programs[1] != programPlays(armies, m.esferas)) {
    *problem = "the trace is of another match than its id names";
    return Taken::kRefused;
  }
  // The trace agrees with its match, its result line with it: read there.
  Outcome outcome;
  if (!readOutcome(trace, &outcome)) {
    *problem = "the trace has no result";
    return Taken::kRefused;
  }
  // A decided match may end before the limit, but an undecided one must run to it exactly: with a
  // limit of 2000, an undecided match of 1500 turns is refused, as is any match of 2001.
  if (outcome.turns > league.settings.maxTurns ||
      (outcome.winner == 0 && outcome.turns != league.settings.maxTurns)) {
    *problem = "the match was played to another turn limit than this league's (" +
               std::to_string(league.settings.maxTurns) + ")";
    return Taken::kRefused;
  }
  // Every refusal above is the result's doing; from here on a failure is the database's and is
  // reported as failed.
  if (!beginWriting(league, problem)) return Taken::kFailed;
  // A match already kept is left as it is; OR IGNORE makes a second arrival a no-op instead of an
  // error.
  Statement add(league.db,
                "INSERT OR IGNORE INTO matches(piramides, esferas, nodes, number, winner, turns, "
                "forfeit, reason, piramides_turns, piramides_us, piramides_most_us, esferas_turns, "
                "esferas_us, esferas_most_us, moves) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  add.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  add.bind(5, outcome.winner).bind(6, outcome.turns).bind(7, outcome.forfeitSide);
  add.bind(8, static_cast<long long>(outcome.forfeit));
  // The time columns run 9 to 11 for piramides and 12 to 14 for esferas.
  for (int s = 0; s < 2; ++s) {
    add.bind(9 + 3 * s, times[s].turns).bind(10 + 3 * s, times[s].totalUs);
    add.bind(11 + 3 * s, times[s].mostUs);
  }
  // What is kept is the moves the reader found, encoded, not the trace text; matchTrace rebuilds
  // the trace from them.
  add.bindBlob(15, encodeAnswers(r.answers));
  Statement unclaim(league.db,
                    "DELETE FROM claims WHERE piramides = ? AND esferas = ? AND nodes = ? AND "
                    "number = ?");
  unclaim.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  bool done = add.step() == SQLITE_DONE;
  // sqlite3_changes reports the latest statement, so it is read before the delete runs; one row
  // changed means the result is new.
  const bool fresh = done && sqlite3_changes(league.db) == 1;
  // The claim is dropped whether the result was new or already kept, in the same transaction, so a
  // kept match is not left claimed.
  done = done && unclaim.step() == SQLITE_DONE;
  if (!done) {
    *problem = lastError(league);
    // Rolled back so that neither the insert nor the delete stays.
    rollBack(league);
    return Taken::kFailed;
  }
  if (!commit(league, problem)) return Taken::kFailed;
  return fresh ? Taken::kKept : Taken::kAlready;
}

bool takeResults(Database& league, const std::vector<Army>& armies, std::istream& in,
                 const std::string& source, TakenCount* count, std::FILE* err) {
  // Each result starts with a line beginning with kResultHead; the rest of that line is the match
  // id.
  const std::string head = kResultHead;
  std::string id;
  std::string body;
  long long line = 0;
  long long headLine = 0;
  bool inResult = false;
  bool strayLines = false;
  // tooLarge marks a result whose body passed the limit; its remaining lines are skipped and it is
  // refused when it ends.
  bool tooLarge = false;
  // Takes the result read so far; false when the database fails.
  const auto take = [&]() {
    // Nothing has been read yet, so there is nothing to take.
    if (!inResult) return true;
    std::string problem = "larger than any match's trace";
    // An oversized result keeps the size message; takeResult sets its own message when it refuses.
    const Taken taken = tooLarge ? Taken::kRefused : takeResult(league, armies, id, body, &problem);
    if (taken == Taken::kKept) ++count->kept;
    if (taken == Taken::kAlready) ++count->already;
    if (taken == Taken::kRefused) {
      ++count->refused;
      std::fprintf(err, "velmora-league: %s:%lld: result %s refused: %s\n", source.c_str(),
                   headLine, game::shownText(id, 0, 100).c_str(), problem.c_str());
    }
    if (taken == Taken::kFailed) {
      std::fprintf(err, "velmora-league: cannot keep the result of %s in %s: %s\n",
                   game::shownText(id, 0, 100).c_str(), league.path.c_str(), problem.c_str());
      // Only a database failure stops the reading; a refused result is counted and reported, and
      // reading goes on.
      return false;
    }
    return true;
  };
  std::string text;
  bool ended = false;
  // The limit is one past the largest result, so a single overlong line still pushes the body over
  // and is caught.
  while (nextLine(in, text, kMostResultBytes + 1, &ended)) {
    ++line;
    // A head line takes the result before it, even one cut short, and starts a new one.
    if (text.compare(0, head.size(), head) == 0) {
      if (!take()) return false;
      inResult = true;
      id = text.substr(head.size());
      body.clear();
      tooLarge = false;
      headLine = line;
      continue;
    }
    if (!inResult) {
      // Lines before the first head are reported and counted as one refusal, however many there
      // are.
      if (!strayLines) {
        std::fprintf(err, "velmora-league: %s:%lld: not a match's result (%s...)\n", source.c_str(),
                     line, head.c_str());
        ++count->refused;
      }
      strayLines = true;
      continue;
    }
    if (tooLarge) continue;
    body += text;
    // A last line without its newline is kept so, and will not replay.
    if (ended) body += '\n';
    // Clearing frees the memory at once; the id stays for the refusal message.
    if (body.size() > kMostResultBytes) {
      tooLarge = true;
      body.clear();
    }
  }
  // The last result has no head after it, so it is taken when the input ends.
  return take();
}

bool matchTrace(Database& league, const std::vector<Army>& armies, const std::string& id,
                std::string* trace, std::string* problem) {
  LeagueMatch m;
  if (!parseMatchId(id, armies, league.settings, &m, problem)) return false;
  // The four key columns find the match's one row.
  Statement s(league.db,
              "SELECT moves FROM matches WHERE piramides = ? AND esferas = ? AND nodes = ? AND "
              "number = ?");
  s.bind(1, m.piramides).bind(2, m.esferas).bind(3, m.nodes).bind(4, m.number);
  const int rc = s.step();
  if (rc != SQLITE_ROW) {
    *problem = rc == SQLITE_DONE ? "no match " + id + " has been played in this league"
                                 : lastError(league);
    return false;
  }
  // The match is rebuilt as takeResult required it to be, number 1 with the league's name for its
  // number and the same program sides, then played again from the kept moves to give its trace.
  game::ReplayedMatch r;
  r.number = 1;
  r.nodes = m.nodes;
  r.name = leagueMatchName(league.settings, m.number);
  r.programs[0] = programPlays(armies, m.piramides);
  r.programs[1] = programPlays(armies, m.esferas);
  if (!decodeAnswers(s.blob(0), &r.answers)) {
    *problem = "the moves kept for " + id + " are damaged";
    return false;
  }
  *trace = game::playMatchAgain(r, league.settings.maxTurns).trace;
  return true;
}

bool matchList(Database& league, const std::vector<Army>& armies, std::string* text,
               std::string* problem) {
  Statement s(league.db,
              "SELECT piramides, esferas, nodes, number, winner, turns, forfeit, reason "
              "FROM matches");
  std::vector<std::pair<std::string, std::string>> lines;
  // Indexed by the stored side: 0 undecided, 1 piramides, 2 esferas; a winner outside 0 to 2 is
  // shown as undecided.
  constexpr const char* kSides[] = {"undecided", "piramides", "esferas"};
  int rc = 0;
  while ((rc = s.step()) == SQLITE_ROW) {
    const LeagueMatch m{s.integer(0), s.integer(1), static_cast<int>(s.integer(2)), s.integer(3)};
    const long long winner = s.integer(4);
    const long long forfeit = s.integer(6);
    std::string line = "winner=" + std::string(kSides[winner >= 0 && winner <= 2 ? winner : 0]) +
                       " turns=" + std::to_string(s.integer(5));
    // Only a match with a forfeiting side gets the forfeit words, its reason read back from the
    // stored fault number.
    if (forfeit == 1 || forfeit == 2) {
      line += std::string(" forfeit=") + kSides[forfeit] +
              " reason=" + player::faultWord(static_cast<player::Fault>(s.integer(7)));
    }
    lines.emplace_back(matchId(m, armies, league.settings), line);
  }
  if (rc != SQLITE_DONE) {
    *problem = lastError(league);
    return false;
  }
  // Sorted by id, so the list does not depend on the order in which the database returns rows.
  std::sort(lines.begin(), lines.end());
  text->clear();
  for (const auto& [id, line] : lines) *text += id + " " + line + "\n";
  return true;
}

}  // namespace league
