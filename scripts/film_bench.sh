# What the benches of velmora-record's frames share (bench-frame.sh,
# bench-drawings.sh), sourced once each has set `recorder`: a folder $sink
# whose ffmpeg only reads the frames (no encoding), removed at the exit; a
# run's CPU per frame; and the median of numbers, one a line. Bash.

sink=$(mktemp -d)
trap 'rm -rf "$sink"' EXIT
# Stands in for ffmpeg: reads every frame, writes nothing but its output.
cat >"$sink/ffmpeg" <<'SINK'
#!/bin/sh
for last; do :; done
cat >/dev/null
: >"$last"
SINK
chmod +x "$sink/ffmpeg"

# Prints the CPU ms per frame (the recorder's own and its children's) of
# one film: cpu_per_frame MODE RECORDER_ARGUMENTS..., MODE the redraw's.
cpu_per_frame() {
  local mode=$1 err
  shift
  err=$(mktemp)
  env -u DISPLAY VELMORA_REDRAW="$mode" PATH="$sink:$PATH" /usr/bin/time -f 'cpu %U %S' \
    "$recorder" "$@" --pause 0 -o "$sink/film.mp4" >/dev/null 2>"$err"
  awk '/ frames, / {for (i = 1; i <= NF; i++) if ($i ~ /^frames/) f = $(i - 1)}
       /^cpu / {c = $2 + $3}
       END {printf "%.2f\n", c * 1000 / f}' "$err"
  rm -f "$err"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
