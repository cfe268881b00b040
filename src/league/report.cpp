// The report's page, written as text: a few tables and three SVG pictures
// drawn here from the standings.
#include "league/report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "league/schedule.h"

namespace league {

namespace {

// The armies' colours in the plots, in rank order, then again.
constexpr const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                    "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

// Escapes the four characters that matter in element text and in the double-quoted attribute
// values used throughout the page; a single quote passes through unchanged, so every attribute
// written here has to stay double-quoted.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Formats one double with a printf pattern into a 64-byte buffer; output longer than 63 characters
// is cut there.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Colours wrap after the tenth, so ranks 1 and 11 share one; the table and both plots pass the
// army's rank index, so an army keeps one colour across the page.
const char* colourOf(std::size_t rank) {
  return kPalette[rank % (sizeof kPalette / sizeof kPalette[0])];
}

// A score's colour on the grid: from red for none through a pale grey at a
// half to green for all.
std::string scoreColour(const Score& s) {
  // The share of the most it could score: halfPoints counts halves, so 3 halves over 2 games is
  // 0.75.
  const double share = static_cast<double>(s.halfPoints) / (2.0 * static_cast<double>(s.games));
  constexpr int kNone[3] = {229, 115, 103};
  constexpr int kHalf[3] = {242, 242, 238};
  constexpr int kAll[3] = {102, 189, 112};
  // A straight blend from the pale middle toward one end, with t going from 0 at an even score to
  // 1 at none or all; for 0.75, t is 0.5 and the channels round to 172, 216, 175, giving #acd8af.
  const int* end = share < 0.5 ? kNone : kAll;
  const double t = std::fabs(share - 0.5) * 2;
  int c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = static_cast<int>(std::lround(kHalf[i] + (end[i] - kHalf[i]) * t));
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
  return text;
}

// Microseconds shown as milliseconds with one decimal: 5310 becomes "5.3".
std::string millis(long long us) { return format("%.1f", static_cast<double>(us) / 1000); }

// One row per army in the order of st.armies: the rank shown is the index plus one, and only for
// rated armies, while an unrated one keeps its place and colour with a dash.
std::string rankTable(const Standings& st) {
  std::string h =
      "<table class=\"rank\"><tr><th>rank</th><th>army</th><th>rating</th><th>95 % "
      "interval</th><th>matches</th><th>score</th><th>won-lost-undecided</th>"
      "<th>forfeits</th><th>ms a turn</th><th>slowest, ms</th></tr>\n";
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    const Standing& a = st.armies[i];
    // An army with no command is not a program: when rated it shows "anchor" in place of an
    // interval, and it never gets the time columns.
    const bool program = !a.army.command.empty();
    h += "<tr><td>" + (a.rating.rated ? std::to_string(i + 1) : std::string("-")) + "</td>";
    h += "<td class=\"army\"><span class=\"key\" style=\"background:" + std::string(colourOf(i)) +
         "\"></span>" + escaped(armyLabel(a.army)) +
         (a.army.current ? "" : " <small>(old version)</small>") + "</td>";
    h += "<td>" + (a.rating.rated ? format("%.0f", a.rating.elo) : "-") + "</td>";
    h += "<td>" +
         (!a.rating.rated ? std::string("-")
          : !program      ? std::string("anchor")
                          : format("%.0f", a.rating.low) + " to " + format("%.0f", a.rating.high)) +
         "</td>";
    h += "<td>" + std::to_string(a.score.games) + "</td><td>" + escaped(percent(a.score)) +
         "</td><td>" + std::to_string(a.wins) + "-" + std::to_string(a.losses) + "-" +
         std::to_string(a.undecided) + "</td><td>" + std::to_string(a.forfeits) + "</td>";
    // The mean per turn is total microseconds over turns, in milliseconds with two decimals; the
    // turns test keeps a program that never answered from being divided by zero.
    if (program && a.turns > 0) {
      h += "<td>" + format("%.2f", static_cast<double>(a.totalUs) / a.turns / 1000) + "</td><td>" +
           millis(a.mostUs) + "</td>";
    } else {
      h += "<td>-</td><td>-</td>";
    }
    h += "</tr>\n";
  }
  return h + "</table>\n";
}

// A square grid indexed by rank both ways; column headers hold only the rank number, the full
// label going into the title attribute.
std::string crossTable(const Standings& st) {
  std::string h = "<table class=\"cross\"><tr><th></th>";
  for (std::size_t j = 0; j < st.armies.size(); ++j) {
    h += "<th title=\"" + escaped(armyLabel(st.armies[j].army)) + "\">" + std::to_string(j + 1) +
         "</th>";
  }
  h += "</tr>\n";
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    h += "<tr><th class=\"army\">" + std::to_string(i + 1) + " " +
         escaped(armyLabel(st.armies[i].army)) + "</th>";
    for (std::size_t j = 0; j < st.armies.size(); ++j) {
      // Lookups use rank indices, so st.cross has to be keyed in the same order as st.armies; a
      // missing pair never met and shows a dash.
      const auto c = st.cross.find({i, j});
      if (i == j) {
        h += "<td class=\"self\"></td>";
      } else if (c == st.cross.end()) {
        h += "<td>-</td>";
      } else {
        // The background shows the row army's score against the column army, and the small line
        // under the percentage is how many matches it rests on.
        h += "<td style=\"background:" + scoreColour(c->second) + "\" title=\"" +
             escaped(armyLabel(st.armies[i].army)) + " against " +
             escaped(armyLabel(st.armies[j].army)) + ": " + std::to_string(c->second.games) +
             " matches\">" + escaped(percent(c->second)) + "<small>" +
             std::to_string(c->second.games) + "</small></td>";
      }
    }
    h += "</tr>\n";
  }
  return h + "</table>\n";
}

// The ratings as points on a line, each with its interval as a bar.
std::string ratingPlot(const Standings& st) {
  // The axis spans the lowest interval end to the highest among rated armies only; the sentinels
  // are replaced by the first rated army.
  double low = 1e9;
  double high = -1e9;
  std::size_t rated = 0;
  for (const Standing& a : st.armies) {
    if (!a.rating.rated) continue;
    ++rated;
    low = std::min(low, a.rating.low);
    high = std::max(high, a.rating.high);
  }
  if (rated == 0) return "<p>No army is rated yet.</p>\n";
  // Padded by 50 and rounded outward to hundreds: intervals from 1312 to 1688 give an axis from
  // 1200 to 1800.
  low = std::floor((low - 50) / 100) * 100;
  high = std::ceil((high + 50) / 100) * 100;
  const double left = 170;
  const double right = 640;
  const double rowHeight = 28;
  const double height = 40 + rowHeight * static_cast<double>(rated);
  // Maps a rating linearly onto the span between the label column and the right margin.
  const auto x = [&](double elo) { return left + (elo - low) / (high - low) * (right - left); };
  std::string svg = "<svg class=\"plot\" width=\"680\" height=\"" + format("%.0f", height + 20) +
                    "\" viewBox=\"0 0 680 " + format("%.0f", height + 20) +
                    "\" role=\"img\" aria-label=\"ratings with their 95 % intervals\">\n";
  // Grid spacing widens with the span: above 1200 a line every 400, above 600 every 200, else
  // every 100, so a span of exactly 600 still gets lines every 100.
  const double step = high - low > 1200 ? 400 : high - low > 600 ? 200 : 100;
  for (double tick = std::ceil(low / step) * step; tick <= high; tick += step) {
    svg += "<line x1=\"" + format("%.1f", x(tick)) + "\" y1=\"10\" x2=\"" +
           format("%.1f", x(tick)) + "\" y2=\"" + format("%.0f", height) + "\" class=\"grid\"/>";
    svg += "<text x=\"" + format("%.1f", x(tick)) + "\" y=\"" + format("%.0f", height + 15) +
           "\" text-anchor=\"middle\">" + format("%.0f", tick) + "</text>\n";
  }
  // row counts only rated armies, so the plot has no gaps, while i still picks the colour so each
  // point matches its army's key in the table.
  std::size_t row = 0;
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    const Standing& a = st.armies[i];
    if (!a.rating.rated) continue;
    // Rows start 25 units down and are 28 apart, fitting the height computed above from the number
    // of rated armies.
    const double y = 25 + rowHeight * static_cast<double>(row++);
    svg += "<text x=\"" + format("%.0f", left - 10) + "\" y=\"" + format("%.1f", y + 4) +
           "\" text-anchor=\"end\">" + escaped(armyLabel(a.army)) + "</text>";
    svg += "<line x1=\"" + format("%.1f", x(a.rating.low)) + "\" y1=\"" + format("%.1f", y) +
           "\" x2=\"" + format("%.1f", x(a.rating.high)) + "\" y2=\"" + format("%.1f", y) +
           "\" stroke=\"" + colourOf(i) + "\" stroke-width=\"4\" stroke-linecap=\"round\"/>";
    svg += "<circle cx=\"" + format("%.1f", x(a.rating.elo)) + "\" cy=\"" + format("%.1f", y) +
           "\" r=\"6\" fill=\"" + colourOf(i) + "\" stroke=\"#fff\" stroke-width=\"1.5\"><title>" +
           escaped(armyLabel(a.army)) + ": " + format("%.0f", a.rating.elo) + "</title></circle>\n";
  }
  return svg + "</svg>\n";
}

// Each army's score against the field on each board size, a line each.
std::string sizePlot(const Standings& st) {
  // The board sizes played, drawn left to right in the order st.sizes holds them; with none there
  // is nothing to plot.
  if (st.sizes.empty()) return "<p>No match has been played yet.</p>\n";
  const double left = 60;
  const double right = 460;
  const double top = 15;
  const double bottom = 255;
  // Sizes are spread evenly by index, not by node count, so uneven steps between sizes are drawn
  // as equal; a single size sits in the middle.
  const auto x = [&](std::size_t k) {
    return st.sizes.size() == 1 ? (left + right) / 2
                                : left + (right - left) * static_cast<double>(k) /
                                             static_cast<double>(st.sizes.size() - 1);
  };
  // A share of 0 sits at the bottom, 1 at the top.
  const auto y = [&](double share) { return bottom - share * (bottom - top); };
  std::string svg =
      "<svg class=\"plot\" width=\"680\" height=\"290\" viewBox=\"0 0 680 290\" role=\"img\" "
      "aria-label=\"score by board size\">\n";
  // Gridlines every 25 %; the 50 % line gets the dashed "even" class.
  for (int p = 0; p <= 100; p += 25) {
    const double yy = y(p / 100.0);
    svg += "<line x1=\"" + format("%.0f", left) + "\" y1=\"" + format("%.1f", yy) + "\" x2=\"" +
           format("%.0f", right) + "\" y2=\"" + format("%.1f", yy) + "\" class=\"" +
           (p == 50 ? "even" : "grid") + "\"/><text x=\"" + format("%.0f", left - 8) + "\" y=\"" +
           format("%.1f", yy + 4) + "\" text-anchor=\"end\">" + std::to_string(p) + " %</text>\n";
  }
  for (std::size_t k = 0; k < st.sizes.size(); ++k) {
    svg += "<text x=\"" + format("%.1f", x(k)) + "\" y=\"" + format("%.0f", bottom + 18) +
           "\" text-anchor=\"middle\">" + std::to_string(st.sizes[k]) + "</text>";
  }
  svg += "<text x=\"" + format("%.0f", (left + right) / 2) + "\" y=\"" +
         format("%.0f", bottom + 34) + "\" text-anchor=\"middle\">nodes</text>\n";
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    const Standing& a = st.armies[i];
    std::string points;
    std::string dots;
    for (std::size_t k = 0; k < st.sizes.size(); ++k) {
      const auto s = a.bySize.find(st.sizes[k]);
      // A size the army never played is skipped, so its line joins only the sizes it did play.
      if (s == a.bySize.end() || s->second.games == 0) continue;
      const double share =
          static_cast<double>(s->second.halfPoints) / (2.0 * static_cast<double>(s->second.games));
      const std::string at = format("%.1f", x(k)) + "," + format("%.1f", y(share));
      points += at + " ";
      dots += "<circle cx=\"" + format("%.1f", x(k)) + "\" cy=\"" + format("%.1f", y(share)) +
              "\" r=\"4\" fill=\"" + colourOf(i) + "\"><title>" + escaped(armyLabel(a.army)) +
              ", " + std::to_string(st.sizes[k]) + " nodes: " + escaped(percent(s->second)) +
              " of " + std::to_string(s->second.games) + "</title></circle>";
    }
    // An army with no match at any size gets neither a line nor a legend entry.
    if (points.empty()) continue;
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colourOf(i) +
           "\" stroke-width=\"2.5\"/>" + dots + "\n";
    // The legend row comes from the rank index, not from a count of lines drawn, so a skipped army
    // leaves a gap in the legend.
    const double ly = 25 + 22 * static_cast<double>(i);
    svg += "<rect x=\"490\" y=\"" + format("%.0f", ly - 9) +
           "\" width=\"14\" height=\"10\" fill=\"" + colourOf(i) + "\"/><text x=\"512\" y=\"" +
           format("%.0f", ly) + "\">" + escaped(armyLabel(a.army)) + "</text>\n";
  }
  return svg + "</svg>\n";
}

// This program's folder, with its slash.
std::string ownFolder() {
  char self[4096];
  // readlink adds no terminator, so the length it returns is used; on failure the result is empty
  // and callers fall back to bare names.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  const std::string path(self, static_cast<std::size_t>(n));
  // Keeps everything up to and including the last slash; with no slash, npos plus one is zero and
  // the result is empty.
  return path.substr(0, path.rfind('/') + 1);
}

// The game, beside this program: the launcher in a build tree, or velmora.
std::string gameCommand() {
  // The launcher is preferred when both sit beside this program; otherwise the bare name is left
  // for the shell to find.
  const std::string here = ownFolder();
  if (!here.empty() && access((here + "velmora-launcher").c_str(), X_OK) == 0) {
    return here + "velmora-launcher";
  }
  if (!here.empty() && access((here + "velmora").c_str(), X_OK) == 0) return here + "velmora";
  return "velmora";
}

// A word made only of these characters is left bare; anything else is single-quoted, each quote
// inside written as '\'' so that it's becomes 'it'\''s'.
std::string shellWord(const std::string& word) {
  if (word.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:-") ==
      std::string::npos) {
    return word;
  }
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// For each pairing, the command that shows its first match in the game.
bool replayList(Database& league, const std::vector<Army>& armies, const Standings& st,
                std::string* html, std::string* problem) {
  // The database path is made absolute when it can be, so the printed command works from any
  // directory; if realpath fails the path is used as given.
  char real[PATH_MAX];
  const std::string db = realpath(league.path.c_str(), real) != nullptr ? real : league.path;
  const std::string game = gameCommand();
  const std::string self = ownFolder().empty() ? "velmora-league" : ownFolder() + "velmora-league";
  std::string rows;
  for (std::size_t i = 0; i < st.armies.size(); ++i) {
    // Each unordered pair once, the lower rank first.
    for (std::size_t j = i + 1; j < st.armies.size(); ++j) {
      // ?1 and ?2 are reused so both seatings match; the ordering takes the lowest match number,
      // then the smallest board, and among those the row where army i plays piramides.
      Statement s(league.db,
                  "SELECT piramides, esferas, nodes, number FROM matches WHERE (piramides = ?1 "
                  "AND esferas = ?2) OR (piramides = ?2 AND esferas = ?1) "
                  "ORDER BY number, nodes, piramides = ?1 DESC LIMIT 1");
      s.bind(1, st.armies[i].army.id).bind(2, st.armies[j].army.id);
      const int rc = s.step();
      // A pair that has not met gets no row.
      if (rc == SQLITE_DONE) continue;
      if (rc != SQLITE_ROW) {
        *problem = lastError(league);
        return false;
      }
      // The row becomes a LeagueMatch so that matchId names it as everywhere else in the league.
      const LeagueMatch m{s.integer(0), s.integer(1), static_cast<int>(s.integer(2)), s.integer(3)};
      const std::string id = matchId(m, armies, league.settings);
      std::string file = "/tmp/" + id + ".trace";
      // Colons in the id are replaced so the trace file's name has none.
      std::replace(file.begin(), file.end(), ':', '-');
      // The command writes the match's trace with this program's show and then opens that file in
      // the game's replay; it is only displayed here.
      const std::string command = shellWord(self) + " --db " + shellWord(db) + " show " + id +
                                  " > " + file + " && " + shellWord(game) + " --replay " + file;
      rows += "<tr><td>" + escaped(armyLabel(st.armies[i].army)) + " and " +
              escaped(armyLabel(st.armies[j].army)) + "</td><td><code>" + escaped(command) +
              "</code></td></tr>\n";
    }
  }
  *html = rows.empty() ? "<p>No match has been played yet.</p>\n"
                       : "<table class=\"replays\"><tr><th>pairing</th><th>shows its first "
                         "match in the game</th></tr>\n" +
                             rows + "</table>\n";
  return true;
}

// Inline styles, so the page needs no file beside it.
constexpr const char* kStyle = R"css(
body { font: 15px/1.45 "DejaVu Sans", sans-serif; margin: 2em auto; max-width: 1000px;
       color: #222; background: #fbfbf8; padding: 0 1em; }
h1 { font-size: 1.6em; margin-bottom: 0.1em; }
h2 { font-size: 1.15em; margin-top: 2em; border-bottom: 1px solid #ccc; }
p.note { color: #555; font-size: 0.9em; }
table { border-collapse: collapse; }
th, td { padding: 0.3em 0.6em; text-align: right; border-bottom: 1px solid #e4e4e0;
         white-space: nowrap; }
table.rank th:nth-child(2) { text-align: left; }
th { background: #eeeee8; }
td.army, th.army { text-align: left; white-space: nowrap; }
.key { display: inline-block; width: 0.8em; height: 0.8em; margin-right: 0.4em; }
table.cross td { text-align: center; min-width: 4.5em; border: 1px solid #fff; }
table.cross td small { display: block; color: #555; font-size: 0.75em; }
table.cross td.self { background: #ddd; }
table.replays td, table.replays th { text-align: left; white-space: normal; }
code { font-size: 0.85em; word-break: break-all; }
svg.plot text { font: 12px "DejaVu Sans", sans-serif; fill: #333; }
svg.plot .grid { stroke: #ddd; stroke-width: 1; }
svg.plot .even { stroke: #999; stroke-width: 1; stroke-dasharray: 4 3; }
)css";

}  // namespace

bool writeReport(Database& league, const std::vector<Army>& armies, const Standings& st,
                 const std::string& folder, std::string* written, std::string* problem) {
  std::string replays;
  // The replay list is the only part that reads the database, so it runs first: when it fails, no
  // folder or file is touched.
  if (!replayList(league, armies, st, &replays, problem)) return false;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<title>Velmora league</title>\n<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body>\n";
  html += "<h1>Velmora league</h1>\n<p class=\"note\">" + std::to_string(st.armies.size()) +
          " armies, " + std::to_string(st.matches) + " matches; match names from seed " +
          std::to_string(league.settings.seed) + ", " + std::to_string(league.settings.turnMs) +
          " ms a turn.</p>\n";
  html += "<h2>Table</h2>\n" + rankTable(st);
  html +=
      "<p class=\"note\">Bradley-Terry ratings by maximum likelihood over every match (a win "
      "counts 1, a loss 0, an undecided match a half; a forfeit is a loss), builtin anchored at "
      "1500. The 95 % intervals come from the fit's curvature. The times are each program's "
      "mean and slowest over its turns, from the question sent to its answer.</p>\n";
  html += "<h2>Ratings</h2>\n" + ratingPlot(st);
  html +=
      "<h2>Crosstable</h2>\n<p class=\"note\">The score of the army of each row against "
      "the army of each column, both sides together, and their matches.</p>\n" +
      crossTable(st);
  html +=
      "<h2>Score by board size</h2>\n<p class=\"note\">Each army's score against the whole "
      "field on each board size; the dashed line is an even score.</p>\n" +
      sizePlot(st);
  html += "<h2>Watch a match</h2>\n" + replays + "</body>\n</html>\n";

  // An existing folder is accepted; any other mkdir failure stops before anything is written.
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    *problem = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string path = folder + "/index.html";
  // The page goes to a side file that is then renamed over index.html, so the folder holds either
  // the old page or the whole new one.
  const std::string part = path + ".part";
  std::FILE* out = std::fopen(part.c_str(), "w");
  // whole is false if the open or any part of the write fails; fclose still runs to release the
  // stream, and its failure counts too, since buffered bytes are flushed there.
  bool whole = out != nullptr && std::fwrite(html.data(), 1, html.size(), out) == html.size();
  if (out != nullptr) whole = std::fclose(out) == 0 && whole;
  // On any failure the side file is removed.
  if (!whole || std::rename(part.c_str(), path.c_str()) != 0) {
    *problem = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  *written = path;
  return true;
}

}  // namespace league
