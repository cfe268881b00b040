#!/bin/bash
# The cost of a frame: velmora-record's CPU time per frame (its own and its
# children's, the frames sent to a sink that only reads them, no encoding),
# with the scene kept and redrawn where it changed against every frame drawn
# whole (VELMORA_REDRAW=full), for named matches at 120 and 510 nodes in each
# view at 1024x768 and 1920x1080: the still views, and the camera in motion
# in the orbit and on the glide tour (--view glide). Each row ends with the
# load average over the last minute, as the machine is shared. The two modes run in turn, RUNS times
# each, in one sitting; the figures are medians, and the ratio is partial
# over full.
#
#   scripts/bench-frame.sh [BUILD_DIR] [RUNS]
#   BENCH_FRAME_ONLY='120 oblique 1024x768' narrows it to one film.
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
recorder=$build/velmora-record
[ -x "$recorder" ] || { echo "bench-frame: $recorder is missing; build first (make build)" >&2; exit 1; }

. scripts/film_bench.sh

# The turns filmed: a few of each match, played at speed 1 with no hold
# between them, so that every frame is drawn.
film_args() {
  case $1 in
    120) echo "--nodes 120 --match 7eddc1d1E --from-turn 12 --to-turn 14" ;;
    510) echo "--nodes 510 --seed 3 --from-turn 6 --to-turn 7" ;;
  esac
}

# Prints "cpu_ms_per_frame" of one run.
one_run() {
  # shellcheck disable=SC2046
  cpu_per_frame "$1" $(film_args "$2") --view "$3" --size "$4"
}

echo "velmora-record, CPU per frame in ms (median of $runs), frames to a sink, $(nproc) cores, llvmpipe"
printf '%-6s %-8s %-10s %10s %10s %7s %6s\n' nodes view size full partial ratio load
for nodes in 120 510; do
  for view in top oblique free orbit glide; do
    for size in 1024x768 1920x1080; do
      if [ -n "${BENCH_FRAME_ONLY:-}" ] && [ "$BENCH_FRAME_ONLY" != "$nodes $view $size" ]; then
        continue
      fi
      full=() partial=()
      for _ in $(seq "$runs"); do
        full+=("$(one_run full "$nodes" "$view" "$size")")
        partial+=("$(one_run partial "$nodes" "$view" "$size")")
      done
      f=$(printf '%s\n' "${full[@]}" | median)
      p=$(printf '%s\n' "${partial[@]}" | median)
      printf '%-6s %-8s %-10s %10.2f %10.2f %7.3f %6s\n' "$nodes" "$view" "$size" "$f" "$p" \
        "$(awk "BEGIN {print $p / $f}")" "$(cut -d ' ' -f 1 /proc/loadavg)"
    done
  done
done
