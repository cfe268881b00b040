#!/bin/sh
# What a league costs against velmora-sim's own tournaments: the league of
# the game's army, greedy.py, the hunter and two copies of it, PAIRS matches
# a pair and side at 120 nodes on 2 cores, played (1) by velmora-sim
# tournaments one pair and side at a time (--jobs 2), (2) by velmora-league
# play --no-box --jobs 2, (3) by velmora-league play --jobs 2, boxed; each
# ROUNDS times, alternated, wall-clock and CPU time taken (the CPU of
# every process each way starts, the armies' included). Then the database's size
# per match, and how long `table` takes on a made-up league of 100,000
# matches. One line per figure; the raw output goes to OUT/league-bench.txt.
# Usage: scripts/bench-league.sh BUILD OUT [PAIRS] [ROUNDS] [MADE_UP_MATCHES]
set -eu
# The system's programs alone, the same for the three ways: a box looks for
# an army's interpreter on this PATH, and one earlier on the user's (a
# version manager's shims) would cost the unboxed ways its start-up alone.
PATH=/usr/local/bin:/usr/bin:/bin
export PATH

usage="usage: scripts/bench-league.sh BUILD OUT [PAIRS] [ROUNDS] [MADE_UP_MATCHES]"
build=$(cd "${1:?$usage}" && pwd)
out=${2:?$usage}
pairs=${3:-20}
rounds=${4:-2}
made_up=${5:-100000}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
raw=$out/league-bench.txt
work=$(mktemp -d)
# Made by root, a box runs its army as nobody, who must reach the armies.
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
: >"$raw"

league=$build/velmora-league
sim=$build/velmora-sim
mkdir "$work/greedy" "$work/hunter" "$work/hunter-2" "$work/hunter-3"
cp "$here/examples/armies/greedy.py" "$here/examples/armies/velmora_army.py" "$work/greedy/"
for h in hunter hunter-2 hunter-3; do cp "$build/velmora-army-hunter" "$work/$h/hunter"; done
chmod -R a+rX "$work"
seed=20261214

# A league of the five, made anew.
make_league() {
  rm -f "$1" "$1-wal" "$1-shm"
  "$league" --db "$1" new --seed $seed >/dev/null
  "$league" --db "$1" add greedy "python3 greedy.py" --folder "$work/greedy" >/dev/null
  for h in hunter hunter-2 hunter-3; do
    "$league" --db "$1" add $h ./hunter --folder "$work/$h" >/dev/null
  done
}

# The same matches as velmora-sim tournaments, one pair and side at a time,
# as a script of their commands.
: >"$work/tournaments.sh"
for p in builtin greedy hunter hunter-2 hunter-3; do
  for e in builtin greedy hunter hunter-2 hunter-3; do
    [ "$p" = "$e" ] && continue
    line="'$sim' --nodes 120 --matches $pairs --seed $seed --jobs 2"
    for side in piramides esferas; do
      army=$p
      [ $side = esferas ] && army=$e
      case $army in
        builtin) ;;
        greedy) line="$line --$side 'python3 greedy.py' --$side-folder '$work/greedy'" ;;
        *) line="$line --$side ./hunter --$side-folder '$work/$army'" ;;
      esac
    done
    echo "$line" >>"$work/tournaments.sh"
  done
done

# Runs a way of playing them under time(1): "WALL CPU" in seconds.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/took" "$@" >>"$raw"
  awk '{printf "%.3f %.3f", $1, $2 + $3}' "$work/took"
}
plus() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a + b}'; }

total_sim=0 total_open=0 total_boxed=0 cpu_sim=0 cpu_open=0 cpu_boxed=0
round=1
while [ $round -le "$rounds" ]; do
  for way in sim open boxed; do
    case $way in
      sim) took=$(cd "$work" && timed sh tournaments.sh) ;;
      open)
        make_league "$work/open.db"
        took=$(timed "$league" --db "$work/open.db" play --no-box --jobs 2 --pairs "$pairs" --nodes 120) ;;
      boxed)
        make_league "$work/boxed.db"
        took=$(timed "$league" --db "$work/boxed.db" play --jobs 2 --pairs "$pairs" --nodes 120) ;;
    esac
    echo "== round $round, $way: $took s (wall, CPU)" >>"$raw"
    eval "total_$way=\$(plus \"\$total_$way\" ${took% *})"
    eval "cpu_$way=\$(plus \"\$cpu_$way\" ${took#* })"
  done
  round=$((round + 1))
done
matches=$((20 * pairs))
awk -v s="$total_sim" -v o="$total_open" -v b="$total_boxed" -v cs="$cpu_sim" -v co="$cpu_open" \
  -v cb="$cpu_boxed" -v r="$rounds" -v m="$matches" 'BEGIN {
  printf "league of 5 armies, %d matches at 120 nodes on 2 cores, mean of %d rounds:\n", m, r
  printf "  velmora-sim tournaments, a pair and side at a time: %.1f s (%.1f s CPU)\n", s / r, cs / r
  printf "  velmora-league play --no-box: %.1f s (%.1f s CPU), %.2fx the tournaments (CPU %.2fx)\n", o / r, co / r, o / s, co / cs
  printf "  velmora-league play, boxed: %.1f s (%.1f s CPU), %.2fx the tournaments (CPU %.2fx)\n", b / r, cb / r, b / s, cb / cs
}'

# What the database keeps: its size over its matches, after a checkpoint.
"$league" --db "$work/boxed.db" table >>"$raw"
kept=$(python3 -c "
import sqlite3
c = sqlite3.connect('$work/boxed.db')
c.execute('pragma wal_checkpoint(truncate)')
n = c.execute('select count(*) from matches').fetchone()[0]
pages = c.execute('pragma page_count').fetchone()[0] * c.execute('pragma page_size').fetchone()[0]
moves = c.execute('select avg(length(moves)) from matches').fetchone()[0]
print(n, pages, round(pages / n), round(moves))")
echo "$kept" | awk '{printf "database: %d matches in %d bytes, %d bytes a match (%d of them the moves)\n", $1, $2, $3, $4}'

# A made-up league of ten armies and MADE_UP_MATCHES matches, each with the
# moves of a real one: how long table takes on it.
python3 - "$work/boxed.db" "$work/made-up.db" "$made_up" <<'PYTHON'
import random, shutil, sqlite3, sys
source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
shutil.copy(source, target)
c = sqlite3.connect(target)
moves = [r[0] for r in c.execute("select moves from matches")]
for i in range(5):
    c.execute("insert into armies(name, version, command, folder, file, hash, current) "
              "values(?, 1, './made-up', '/', '', ?, 1)", ("made-up-%d" % i, str(i)))
ids = [r[0] for r in c.execute("select id from armies")]
strength = {a: random.Random(a).gauss(0, 1) for a in ids}
rng = random.Random(1)
rows = []
number = 1000
while len(rows) < count:
    number += 1
    for p in ids:
        for e in ids:
            if p == e or len(rows) >= count:
                continue
            win = 1 / (1 + 10 ** (strength[e] - strength[p]))
            winner = 1 if rng.random() < win else 2
            rows.append((p, e, 120, number, winner, 40, 0, 0, 20, 9000, 900, 20, 9000, 900,
                         rng.choice(moves)))
c.executemany("insert or ignore into matches values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)
c.commit()
PYTHON
took=$(timed "$league" --db "$work/made-up.db" table)
echo "${took% *}" | awk -v n="$made_up" '{printf "table on a made-up league of %d matches: %.2f s\n", n, $1}'
echo "raw output: $raw"
