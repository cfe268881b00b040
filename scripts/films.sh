#!/bin/sh
# make films, and make run where there is no display: the named match of the
# README filmed by velmora-record, which needs no X server and no root, into
# BUILD/demo/velmora-match.mp4 (the whole match at speed 4) and
# velmora-match.gif (the README's picture). They are the build's target
# velmora_films, filmed again only when the recorder or the data files it
# draws with have changed; either way the last line says where they are.
#
#   scripts/films.sh [BUILD_DIR] [WHO]      WHO names the command in messages
set -u
cd "$(dirname "$0")/.." || exit 1
build=${1:-build}
me=${2:-make films}
mp4=$build/demo/velmora-match.mp4
gif=$build/demo/velmora-match.gif

# Ninja tells without doing anything whether a film is out of date.
if [ -f "$mp4" ] && [ -f "$gif" ] && [ -f "$build/build.ninja" ] &&
  ninja -C "$build" -n velmora_films 2>/dev/null | grep -q "no work to do"; then
  echo "$me: nothing has changed since the films were made: $mp4 (the whole match) and $gif (its end)."
  exit 0
fi
echo "$me: filming the named match into $build/demo/ with velmora-record."

log=$(mktemp)
trap 'rm -f "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if ! cmake --build "$build" --target velmora_films >"$log" 2>&1; then
  cat "$log" >&2
  echo "$me: filming failed (see above)" >&2
  exit 1
fi
# velmora-record's own line per film: its length, frames and bytes.
grep '^velmora-record: ' "$log"
echo "$me: filmed $mp4 (the whole match) and $gif (its end)."
