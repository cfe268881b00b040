#!/bin/sh
# make bench's league figures on a short run: the three ways of playing the
# same matches, the database's size per match and table's time, each on its
# line, and the raw output in the file it names.
#   league_bench_test.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir=$1
build_dir=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$source_dir/scripts/bench-league.sh" "$build_dir" "$out" 1 1 3000 >"$out/lines"
fail() { echo "FAIL: $*"; cat "$out/lines"; exit 1; }
[ "$(wc -l <"$out/lines")" -eq 7 ] || fail "not seven lines"
sed -n 1p "$out/lines" | grep -qx "league of 5 armies, 20 matches at 120 nodes on 2 cores, mean of 1 rounds:" ||
  fail "the heading"
sed -n 2p "$out/lines" | grep -Eqx "  velmora-sim tournaments, a pair and side at a time: [0-9]+\.[0-9] s \([0-9]+\.[0-9] s CPU\)" ||
  fail "the tournaments' line"
sed -n 3p "$out/lines" | grep -Eqx "  velmora-league play --no-box: [0-9]+\.[0-9] s \([0-9]+\.[0-9] s CPU\), [0-9]+\.[0-9]{2}x the tournaments \(CPU [0-9]+\.[0-9]{2}x\)" ||
  fail "the unboxed league's line"
sed -n 4p "$out/lines" | grep -Eqx "  velmora-league play, boxed: [0-9]+\.[0-9] s \([0-9]+\.[0-9] s CPU\), [0-9]+\.[0-9]{2}x the tournaments \(CPU [0-9]+\.[0-9]{2}x\)" ||
  fail "the boxed league's line"
sed -n 5p "$out/lines" | grep -Eqx "database: 20 matches in [0-9]+ bytes, [0-9]+ bytes a match \([0-9]+ of them the moves\)" ||
  fail "the database's line"
sed -n 6p "$out/lines" | grep -Eqx "table on a made-up league of 3000 matches: [0-9]+\.[0-9]{2} s" ||
  fail "the table's line"
sed -n 7p "$out/lines" | grep -qx "raw output: $out/league-bench.txt" || fail "the raw file's line"
# The tournaments' summaries, both leagues' closing lines, and both tables.
[ "$(grep -c '^summary matches=1 ' "$out/league-bench.txt")" -eq 20 ] || fail "summaries missing"
[ "$(grep -Ec '^played 20 matches in [0-9]+ s \(20 kept, 0 kept already, 0 not kept\); 0 still to play$' "$out/league-bench.txt")" -eq 2 ] ||
  fail "a league did not play its 20 matches"
[ "$(grep -c '^3020 matches\. Bradley-Terry' "$out/league-bench.txt")" -eq 1 ] || fail "the made-up table"
echo "ok"
