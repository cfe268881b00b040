// The league's matches: which, in what order, their ids and the commands
// that play them.
#include "league/schedule.h"

#include <cstdlib>
#include <set>
#include <tuple>

#include "sim/simulator.h"
#include "sim/trace_reader.h"

namespace league {

namespace {

// A word as sh reads it back: in single quotes, each quote spelled '\''.
std::string quoted(const std::string& word) {
  // Each quote in the word closes the quoting, adds an escaped quote and reopens it, so it's
  // becomes 'it'\''s'. Every other character, spaces and $ included, is copied as it stands
  // between the quotes.
  std::string q = "'";
  for (char c : word) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// "hunter.v2" among the armies, or null.
const Army* armyByToken(const std::vector<Army>& armies, const std::string& token) {
  for (const Army& a : armies) {
    if (armyToken(a) == token) return &a;
  }
  return nullptr;
}

// Always at least one part: an empty text gives one empty part, and "a::b" gives "a", "", "b". On
// the last part `end` is npos, and substr clamps the length to the end of the text.
std::vector<std::string> splitColons(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(':', start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

game::MatchName leagueMatchName(const LeagueSettings& settings, long long number) {
  return game::tournamentMatchName(settings.seed, number);
}

const Army* armyById(const std::vector<Army>& armies, long long id) {
  for (const Army& a : armies) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

// An army id with no army in `armies` is written as "?", and parseMatchId finds no army for that
// token unless some army's token is "?". The last field comes from leagueMatchName for the match's
// number, so matches with the same number share a name.
std::string matchId(const LeagueMatch& m, const std::vector<Army>& armies,
                    const LeagueSettings& settings) {
  const Army* p = armyById(armies, m.piramides);
  const Army* e = armyById(armies, m.esferas);
  return (p != nullptr ? armyToken(*p) : "?") + ":" + (e != nullptr ? armyToken(*e) : "?") + ":" +
         std::to_string(m.nodes) + ":" + game::formatMatchName(leagueMatchName(settings, m.number));
}

bool parseMatchId(const std::string& id, const std::vector<Army>& armies,
                  const LeagueSettings& settings, LeagueMatch* match, std::string* problem) {
  const std::vector<std::string> parts = splitColons(id);
  const std::string said = game::shownText(id, 0, 80);
  // Exactly four fields, so a token or name holding a colon makes the id unreadable.
  if (parts.size() != 4) {
    *problem = said + " is not a match's id (PIRAMIDES:ESFERAS:NODES:NAME)";
    return false;
  }
  const Army* sides[2] = {armyByToken(armies, parts[0]), armyByToken(armies, parts[1])};
  for (int s = 0; s < 2; ++s) {
    if (sides[s] == nullptr) {
      *problem = said + ": no army " + game::shownText(parts[s], 0, 50) + " in this league";
      return false;
    }
  }
  // `end` must reach the string's terminator, so "120x" is refused. The node count must also lie
  // from 120 to 510 in steps of 15: 315 passes, 125 and 525 do not.
  char* end = nullptr;
  const long nodes = std::strtol(parts[2].c_str(), &end, 10);
  game::MatchName name;
  if (parts[2].empty() || *end != '\0' || nodes < 120 || nodes > 510 || nodes % 15 != 0 ||
      !game::parseMatchName(parts[3].c_str(), &name)) {
    *problem = said + " is not a match's id (PIRAMIDES:ESFERAS:NODES:NAME)";
    return false;
  }
  // The name's number in the league: names are drawn from the seed, one
  // per number, so the first that gives it is it.
  for (long long k = 1; k <= kMostPairs; ++k) {
    const game::MatchName n = leagueMatchName(settings, k);
    if (n.randomState == name.randomState && n.opening == name.opening) {
      *match = {sides[0]->id, sides[1]->id, static_cast<int>(nodes), k};
      return true;
    }
  }
  *problem = said + ": " + parts[3] + " is none of this league's match names";
  return false;
}

// Only current armies take part, in the order `armies` lists them. plan.nodes must not be empty,
// since k-1 is taken modulo its size.
std::vector<LeagueMatch> scheduledMatches(const std::vector<Army>& armies, const PlayPlan& plan) {
  std::vector<const Army*> current;
  for (const Army& a : armies) {
    if (a.current) current.push_back(&a);
  }
  std::vector<LeagueMatch> matches;
  for (long long k = 1; k <= plan.pairs; ++k) {
    // With the default sizes {120, 315, 510}, number 4 gives index 0 and so 120 nodes. Three
    // current armies and 20 pairs give 20 × 6 = 120 matches.
    const int nodes = plan.nodes[static_cast<std::size_t>(k - 1) % plan.nodes.size()];
    for (std::size_t i = 0; i < current.size(); ++i) {
      for (std::size_t j = i + 1; j < current.size(); ++j) {
        matches.push_back({current[i]->id, current[j]->id, nodes, k});
        // The same number and size with the sides swapped, so each army meets the same board and
        // opening from both sides.
        matches.push_back({current[j]->id, current[i]->id, nodes, k});
      }
    }
  }
  return matches;
}

bool missingMatches(Database& league, const std::vector<Army>& armies, const PlayPlan& plan,
                    std::vector<LeagueMatch>* missing, std::string* problem) {
  // Any row for a key marks that match as played, however many rows share it.
  std::set<std::tuple<long long, long long, int, long long>> played;
  Statement s(league.db, "SELECT piramides, esferas, nodes, number FROM matches");
  int rc = 0;
  while ((rc = s.step()) == SQLITE_ROW) {
    played.emplace(s.integer(0), s.integer(1), static_cast<int>(s.integer(2)), s.integer(3));
  }
  // On a failed step, `missing` is left as it was.
  if (rc != SQLITE_DONE) {
    *problem = lastError(league);
    return false;
  }
  missing->clear();
  // Kept in schedule order, so the missing matches are played in the same order as the full
  // schedule.
  for (const LeagueMatch& m : scheduledMatches(armies, plan)) {
    if (played.count({m.piramides, m.esferas, m.nodes, m.number}) == 0) missing->push_back(m);
  }
  return true;
}

std::string matchCommand(const LeagueMatch& m, const std::vector<Army>& armies,
                         const LeagueSettings& settings, const PlayPlan& plan,
                         const std::string& simPath) {
  std::string c = quoted(simPath) + " --league-match " + matchId(m, armies, settings);
  c += " --match " + game::formatMatchName(leagueMatchName(settings, m.number));
  c += " --nodes " + std::to_string(m.nodes);
  c += " --max-turns " + std::to_string(settings.maxTurns);
  c += " --turn-time " + std::to_string(settings.turnMs);
  c += " --setup-time " + std::to_string(settings.setUpMs);
  c += " --army-memory " + std::to_string(settings.memoryMib);
  const char* sides[2] = {"piramides", "esferas"};
  const long long ids[2] = {m.piramides, m.esferas};
  for (int s = 0; s < 2; ++s) {
    const Army* a = armyById(armies, ids[s]);
    // A side whose army is unknown or has an empty command gets neither option.
    if (a == nullptr || a->command.empty()) continue;
    c += std::string(" --") + sides[s] + " " + quoted(a->command);
    c += std::string(" --") + sides[s] + "-folder " + quoted(a->folder);
  }
  c += plan.box ? " --box" : " --no-box";
  c += " --trace --turn-times";
  return c;
}

}  // namespace league
