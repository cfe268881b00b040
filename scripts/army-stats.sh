#!/bin/sh
# The win rate of an army of the user's against the game's own, by board
# size: MATCHES seeded matches at each node count the game offers, ARMY
# playing SIDE (piramides or esferas), read from velmora-sim's summary. Writes
# OUT/army-winrate.dat (nodes, matches, wins, forfeits, then the win rate and
# its 95 % interval in per cent) and the plot OUT/army-winrate.png. The seed
# of a node count is the count itself: the same arguments draw the same plot.
# Usage: scripts/army-stats.sh BUILD ARMY SIDE MATCHES [OUT]
set -eu

usage="usage: scripts/army-stats.sh BUILD ARMY SIDE MATCHES [OUT]"
build=${1:?$usage}
army=${2:?$usage}
side=${3:?$usage}
matches=${4:?$usage}
out=${5:-$build/stats}
case $side in piramides | esferas) ;; *) echo "$usage" >&2 && exit 2 ;; esac
mkdir -p "$out"
data="$out/army-winrate.dat"
: >"$data"

for nodes in $(seq 120 15 510); do
  summary=$("$build/velmora-sim" --nodes "$nodes" --matches "$matches" --seed "$nodes" \
    --speed 16 "--$side" "$army")
  echo "$summary" | awk -v nodes="$nodes" -v side="$side" '
    $1 == "side" && $2 == side {
      for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      printf "%d %d %d %d %.1f %.1f %.1f\n", nodes, v["wins"] + v["losses"] + v["undecided"],
             v["wins"], v["forfeits"], 100 * v["winrate"], 100 * v["low"], 100 * v["high"]
    }' >>"$data"
  tail -n 1 "$data" | awk '{ printf "%d nodes: %d of %d matches won (%.1f %%), %d forfeits\n", $1, $3, $2, $5, $4 }'
done

# The army named by its command, folders left out.
name=$(echo "$army" | sed "s#[^ ]*/##g; s/['\"]//g")
gnuplot -e "data='$data'; output='$out/army-winrate.png'; title='$name as the $side'" \
  "$(dirname "$0")/army_stats_plot.gp"
echo "Wrote $data and $out/army-winrate.png"
