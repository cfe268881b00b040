#!/bin/bash
# What the programs' drawings cost. First velmora-record's CPU per frame
# (its own and its children's, frames sent to a sink), a match against a
# program that draws 300 marks and arrows and 4 notes each of its turns,
# filmed with --drawings against the very same frames without them, in the
# top, oblique and free views (a still camera) at 1024x768, with the scene
# kept (the game's way) and drawn whole; the two run in turn, RUNS times
# each, in one sitting, and the figures are medians. Then, on a private
# Xorg server, the game's frames per second on the entry screen while such
# a program draws in the match left behind (F2), against a program that
# makes the same moves and draws nothing.
#
#   scripts/bench-drawings.sh [BUILD_DIR] [RUNS] [SECONDS_PER_FIGURE]
#   BENCH_VIEWS='top' and BENCH_MODES='partial' narrow the first part;
#   BENCH_GAME=0 leaves the second out.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
window=${3:-8}
recorder=$build/velmora-record
painter="python3 $root/tests/rules/armies/painter.py"
[ -x "$recorder" ] || { echo "bench-drawings: $recorder is missing; build first (make build)" >&2; exit 1; }

. scripts/film_bench.sh

# Prints the CPU ms per frame of one run: MODE, VIEW, then --drawings or not.
one_run() {
  local mode=$1 view=$2
  shift 2
  cpu_per_frame "$mode" --nodes 150 --match 94418f03P --esferas "$painter 300 4" --from-turn 3 \
    --to-turn 6 --view "$view" "$@"
}

echo "velmora-record, CPU per frame in ms (median of $runs), 300 marks and arrows and 4 notes a"
echo "program turn against none, $(nproc) cores, llvmpipe, 1024x768"
printf '%-8s %-8s %10s %10s %7s\n' view redraw none drawn ratio
for view in ${BENCH_VIEWS-top oblique free}; do
  for mode in ${BENCH_MODES-partial full}; do
    none=() drawn=()
    for _ in $(seq "$runs"); do
      none+=("$(one_run "$mode" "$view")")
      drawn+=("$(one_run "$mode" "$view" --drawings)")
    done
    n=$(printf '%s\n' "${none[@]}" | median)
    d=$(printf '%s\n' "${drawn[@]}" | median)
    printf '%-8s %-8s %10.2f %10.2f %7.3f\n' "$view" "$mode" "$n" "$d" "$(awk "BEGIN {print $d / $n}")"
  done
done

# The game's entry screen, where a match with a program was left (F2): the
# look-ahead goes on asking the program for its turns there.
[ "${BENCH_GAME:-1}" = 1 ] || exit 0
probe=$build/libvelmora_frame_probe.so
if [ ! -e "$build/velmora" ] || [ ! -e "$probe" ] || ! started=$(scripts/xserver.sh start 2>/dev/null); then
  echo "the game's entry screen: not measured (no game, frame probe or private Xorg server)"
  exit 0
fi
DISPLAY=$(echo "$started" | sed -n "s/^DISPLAY=//p")
export DISPLAY
server=$(echo "$started" | sed -n 's/^PID=//p')
game=""
trap 'rm -rf "$sink"; [ -n "$game" ] && kill "$game" 2>/dev/null; scripts/xserver.sh stop "$server" >/dev/null' EXIT

fps() {
  local log=$1 before
  before=$(grep -c 'frames/s' "$log" || true)
  sleep "$window"
  grep 'frames/s' "$log" | tail -n +"$((before + 2))" |
    awk '{s += $2; n++} END {if (n) printf "%.1f", s / n; else print "-"}'
}

echo "the game's entry screen, frames/s (${window} s a figure), a 510-node match left behind with F2:"
for round in $(seq "$runs"); do
  for drawing in "0 0" "300 4"; do
    log=$sink/game.log
    (cd "$build" && LD_PRELOAD=$probe exec ./velmora --nodes 510 --match 0000002aP \
      --esferas "$painter $drawing" >/dev/null 2>"$log") &
    game=$!
    for _ in $(seq 100); do grep -q 'first frame' "$log" && break; sleep 0.1; done
    sleep 1
    before=$(fps "$log")
    xdotool key Return
    sleep 1
    xdotool key F2
    sleep 1
    after=$(fps "$log")
    xdotool key Escape
    wait "$game" 2>/dev/null || true
    game=""
    printf '  round %d, program drawing %-5s: before the match %s, with the match left behind %s\n' \
      "$round" "$drawing" "$before" "$after"
  done
done
