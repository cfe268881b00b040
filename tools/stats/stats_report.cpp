// The tallies written out: the Markdown summary and gnuplot's table by node count.
#include <cstdarg>
#include <cstdio>

#include "match_stats.h"
#include "sim/match_csv.h"

namespace stats {

namespace {

// The format attribute makes the compiler check the variadic arguments (from the 3rd) against the
// format string (the 2nd parameter).
__attribute__((format(printf, 2, 3))) void appendf(std::string& text, const char* format, ...) {
  // vsnprintf cuts off anything past 255 characters, so a very long grid or match name would be
  // truncated in the output.
  char buffer[256];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text += buffer;
}

// An empty whole gives 0 instead of a division by zero, so an empty tally prints 0.0 %.
double percent(long long part, long long whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// "54.3 % | 53.5–55.1 %": a rate of decided matches and its interval, as two cells.
void appendRate(std::string& text, long long wins, long long decided) {
  // Example: 543 wins out of 1000 decided prints "54.3 %" followed by the Wilson bounds; with 0
  // decided the interval is [0, 1] and prints as 0.0–100.0 %.
  const Interval ci = wilsonInterval(wins, decided);
  appendf(text, "%.1f %% | %.1f–%.1f %%", percent(wins, decided), 100 * ci.low, 100 * ci.high);
}

// Divides by decided matches, not by all matches, to match addToTally, which only sums turns of
// decided matches: 3 decided matches of 150 turns in total, plus 2 undecided, gives 50.0.
double meanTurns(const Tally& tally) {
  return decided(tally) > 0 ? static_cast<double>(tally.turns) / static_cast<double>(decided(tally))
                            : 0.0;
}

}  // namespace

std::string summaryMarkdown(const MatchStats& stats) {
  using game::kCsvSideNames;
  using game::kCsvStanceNames;
  const Tally& all = stats.all;
  std::string md = "# Velmora match statistics\n\n";
  appendf(md, "%lld matches played by velmora-sim at %zu node counts", all.matches,
          stats.byNodes.size());
  // std::map keeps its keys sorted, so begin and rbegin give the smallest and largest node counts.
  if (!stats.byNodes.empty()) {
    appendf(md, " from %d to %d", stats.byNodes.begin()->first, stats.byNodes.rbegin()->first);
  }
  appendf(md, "; %lld ended undecided at the turn bound.\n", all.wins[0]);
  md +=
      "Win rates and lengths (in turns) count the decided matches only; intervals are 95 % "
      "Wilson score intervals.\n\n";
  md += "| | decided | Piramides win rate | 95 % interval | mean turns | longest |\n";
  md += "|---|---:|---:|---|---:|---:|\n";
  appendf(md, "| all matches | %lld | ", decided(all));
  appendRate(md, all.wins[1], decided(all));
  appendf(md, " | %.1f | %lld |\n", meanTurns(all), all.longest);

  md += "\n## By node count\n\n";
  md +=
      "| nodes | grid | matches | Piramides win rate | 95 % interval | mean turns | longest | "
      "undecided |\n";
  md += "|---:|---|---:|---:|---|---:|---:|---:|\n";
  for (const auto& [nodes, tally] : stats.byNodes) {
    // addMatch fills gridOf for every node count it adds to byNodes, so at() finds each key in
    // this loop.
    appendf(md, "| %d | %s | %lld | ", nodes, stats.gridOf.at(nodes).c_str(), tally.matches);
    appendRate(md, tally.wins[1], decided(tally));
    appendf(md, " | %.1f | %lld | %lld |\n", meanTurns(tally), tally.longest, tally.wins[0]);
  }

  md += "\n## By opening side\n\n";
  md += "| opening side | decided | opening side's win rate | 95 % interval |\n";
  md += "|---|---:|---:|---|\n";
  long long openerWins = 0;
  // The opener's wins are tally.wins[side] in that side's own tally; openerWins adds both sides'
  // opener wins for the "either" row, which is measured against all decided matches.
  for (int side = 1; side <= 2; ++side) {
    const Tally& tally = stats.byOpening[side];
    openerWins += tally.wins[side];
    appendf(md, "| %s | %lld | ", kCsvSideNames[side], decided(tally));
    appendRate(md, tally.wins[side], decided(tally));
    md += " |\n";
  }
  appendf(md, "| either | %lld | ", decided(all));
  appendRate(md, openerWins, decided(all));
  md += " |\n";

  md += "\n## By stance pair\n\n";
  md +=
      "The Piramides' win rate with the Piramides' stance down the side and the Esferas' "
      "along the top; decided matches in brackets.\n\n";
  // These column headers are fixed words, while the row labels come from kCsvStanceNames, so both
  // must list the stances in the same order.
  md += "| Piramides \\ Esferas | defensa | medio | ataque |\n|---|---:|---:|---:|\n";
  for (int p = 0; p < 3; ++p) {
    appendf(md, "| %s |", kCsvStanceNames[p]);
    for (int e = 0; e < 3; ++e) {
      const Tally& tally = stats.byStances[p][e];
      // This cell shows only the point rate, with no interval; a pair that had no decided matches
      // shows "0.0 % (0)".
      appendf(md, " %.1f %% (%lld) |", percent(tally.wins[1], decided(tally)), decided(tally));
    }
    md += '\n';
  }

  md += "\n## Matches to watch\n\n";
  md +=
      "`velmora --nodes N --match NAME` plays a match in the game (press Enter after each "
      "turn), `velmora-sim --nodes N --match NAME --trace` in the simulator.\n\n";
  // turns is above 0 only once a decided match with turns has been recorded, so this block is
  // skipped when every match was undecided or there were none.
  if (stats.longest.turns > 0) {
    appendf(md, "- The longest decided match: %lld turns, `--nodes %d --match %s`.\n",
            stats.longest.turns, stats.longest.nodes, stats.longest.name.c_str());
    appendf(md,
            "  To film it, at speed 16 with the info line: "
            "`velmora-record --nodes %d --match %s --speed 16 --info -o longest.mp4`.\n",
            stats.longest.nodes, stats.longest.name.c_str());
  }
  // Every undecided match is listed, in file order, with no limit on how many.
  for (const NamedMatch& m : stats.undecided) {
    appendf(md, "- Undecided after %lld turns: `--nodes %d --match %s`.\n", m.turns, m.nodes,
            m.name.c_str());
  }

  md += "\n## By a side's own stance\n\n";
  md += "Either side, counted once per decided match it played with the stance.\n\n";
  md += "| stance | decided | win rate | 95 % interval |\n|---|---:|---:|---|\n";
  // Each side is counted under its own stance, so this decided column adds up to twice the number
  // of decided matches.
  for (int s = 0; s < 3; ++s) {
    appendf(md, "| %s | %lld | ", kCsvStanceNames[s], stats.stanceDecided[s]);
    appendRate(md, stats.stanceWins[s], stats.stanceDecided[s]);
    md += " |\n";
  }
  return md;
}

std::string nodeTable(const MatchStats& stats) {
  std::string table =
      "# nodes matches piramides_wins decided win_rate low high mean_turns longest\n";
  for (const auto& [nodes, tally] : stats.byNodes) {
    // Rates are written in per cent with three decimals, one space-separated line per node count
    // in ascending order; the header line starts with #, so gnuplot skips it.
    const Interval ci = wilsonInterval(tally.wins[1], decided(tally));
    appendf(table, "%d %lld %lld %lld %.3f %.3f %.3f %.3f %lld\n", nodes, tally.matches,
            tally.wins[1], decided(tally), percent(tally.wins[1], decided(tally)), 100 * ci.low,
            100 * ci.high, meanTurns(tally), tally.longest);
  }
  return table;
}

}  // namespace stats
