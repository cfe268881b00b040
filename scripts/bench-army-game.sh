#!/bin/bash
# Measures the real game against programs that think: on a private Xorg
# server (llvmpipe), the frames per second of the entry screen and of a
# 510-node match whose two sides are played by a program that thinks 900 ms
# a turn and then passes, Enter pressed as soon as a turn ends, so that the
# screen is waiting for a program nearly all the time; the two alternated
# ROUNDS times in one sitting. Then the time from Esc, pressed while a
# program thinks, to the game and the programs gone.
#
#   scripts/bench-army-game.sh [BUILD_DIR] [SECONDS_PER_FIGURE] [ROUNDS]
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
window=${2:-8}
rounds=${3:-3}
probe=$build/libvelmora_frame_probe.so
for f in "$build/velmora" "$probe"; do
  [ -e "$f" ] || { echo "bench-army-game: $f is missing; build first (make build)" >&2; exit 1; }
done
started=$(scripts/xserver.sh start)
DISPLAY=$(echo "$started" | sed -n "s/^DISPLAY=//p")
export DISPLAY
server=$(echo "$started" | sed -n 's/^PID=//p')
work=$(mktemp -d)
log=$work/game.log
game=""
pump=""
cleanup() {
  [ -n "$pump" ] && kill "$pump" 2>/dev/null
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  scripts/xserver.sh stop "$server" >/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The army: ready at once, then 900 ms of thought a turn, and no move.
cat >"$work/sleeper.py" <<'ARMY'
import sys, time
ready = False
for line in sys.stdin:
    if line.strip() == "go":
        if ready:
            time.sleep(0.9)
        print("done" if ready else "ready", flush=True)
        ready = True
ARMY
army="python3 $work/sleeper.py"

keys() { xdotool key --delay 150 "$@"; }
start_pump() { (while :; do xdotool key Return; sleep 0.2; done) & pump=$!; }
stop_pump() { kill "$pump"; wait "$pump" 2>/dev/null || true; pump=""; }

# The mean of the probe's per-second rates over the next $window seconds.
fps() {
  local before
  before=$(grep -c 'frames/s' "$log" || true)
  sleep "$window"
  grep 'frames/s' "$log" | tail -n +"$((before + 2))" |
    awk '{s += $2; n++} END {if (n) printf "%.1f", s / n; else print "-"}'
}

(cd "$build" && LD_PRELOAD=$probe exec ./velmora --nodes 510 --speed 16 \
  --piramides "$army" --esferas "$army" --turn-time 5000 >/dev/null 2>"$log") &
game=$!
for _ in $(seq 100); do grep -q 'first frame' "$log" && break; sleep 0.1; done
sleep 2
echo "velmora on $(nproc) cores, llvmpipe, ${window} s a figure, $rounds rounds"
for round in $(seq "$rounds"); do
  entry=$(fps)
  keys Return
  sleep 2
  start_pump
  thinking=$(fps)
  stop_pump
  keys F2
  sleep 1
  echo "  round $round: entry screen $entry frames/s, programs thinking $thinking frames/s"
done

# Esc while a program thinks: the game and both programs gone.
keys Return
sleep 2
keys Return
sleep 0.3
t0=$(date +%s.%N)
xdotool key Escape
while kill -0 "$game" 2>/dev/null || pgrep -f "$work/sleeper.py" >/dev/null; do sleep 0.005; done
t1=$(date +%s.%N)
wait "$game" 2>/dev/null || true
game=""
echo "  Esc while a program thinks: the game and its programs gone in $(awk "BEGIN {printf \"%.3f\", $t1 - $t0}") s"
