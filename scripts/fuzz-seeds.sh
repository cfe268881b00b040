#!/bin/sh
# Seeds the fuzzers of a trace and of a program's answers with real ones:
# short traces played by velmora-sim (the game's army, the starter hunter on
# either side, a program that forfeits), and the answers those traces hold,
# as the programs wrote them. Written into CORPUS/fuzz_trace and
# CORPUS/fuzz_answers; seeds already there are kept.
#
#   scripts/fuzz-seeds.sh BUILD_DIR CORPUS_DIR
set -eu
build=$1
corpus=$2
sim=$build/velmora-sim
hunter=$build/velmora-army-hunter
traces=$corpus/fuzz_trace
answers=$corpus/fuzz_answers
mkdir -p "$traces" "$answers"

"$sim" --nodes 120 --seed 1 --matches 2 --max-turns 12 --trace >"$traces/seed-builtin.trace"
"$sim" --nodes 120 --seed 2 --matches 2 --max-turns 16 --trace --esferas "$hunter" >"$traces/seed-hunter.trace"
"$sim" --nodes 210 --seed 3 --matches 1 --max-turns 10 --trace --piramides "$hunter" \
  --esferas "$hunter" >"$traces/seed-both.trace"
"$sim" --nodes 120 --seed 4 --matches 1 --trace --esferas "sh -c 'read x; echo hello'" \
  >"$traces/seed-forfeit.trace" 2>/dev/null
# A match to its end, short enough to replay quickly.
"$sim" --nodes 120 --match 7eddc1d1E --trace --esferas "$hunter" >"$traces/seed-won.trace"
# Drawings: every kind and colour, past the limits and not drawable.
"$sim" --nodes 120 --seed 5 --matches 1 --max-turns 4 --trace --esferas \
  "python3 $(dirname "$0")/../tests/rules/armies/painter.py 302 5 bad" >"$traces/seed-drawings.trace" \
  2>/dev/null

# Each program side's answers, as it wrote them: ready, then each turn's
# moves, its drawings and done (the first byte of an answers seed says how
# it is cut).
for t in "$traces"/seed-*.trace; do
  for side in PIRAMIDES ESFERAS; do
    out="$answers/$(basename "$t" .trace)-$side.txt"
    awk -v side="$side" 'BEGIN { printf "\001ready\n" }
      open && !(($1 == "mark" || $1 == "arrow" || $1 == "note") && $3 == side) { print "done"; open = 0 }
      $1 == "moves" && $3 == side {
        for (i = 4; i <= NF; i++) printf "move %s %s\n", substr($i, 1, length($i) - 1), substr($i, length($i))
        open = 1; n++ }
      open && $1 != "moves" { line = $1; for (i = 4; i <= NF; i++) line = line " " $i; print line }
      END { if (open) print "done"; if (n == 0) exit 1 }' "$t" >"$out" || rm -f "$out"
  done
done
echo "fuzz-seeds: $(ls "$traces" | wc -l) traces, $(ls "$answers" | wc -l) answer streams in $corpus"
