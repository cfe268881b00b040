#!/bin/sh
# make run: starts the game in the build folder (where its pictures and font
# are made) through the same launcher as the installed game, so that on a
# display without the 1024 x 768 mode at 75 Hz it opens in a window instead.
# With no display at all it films the demo's named match with velmora-record,
# which needs no X server and no root: build/demo/velmora-match.mp4 and
# velmora-match.gif.
#
#   scripts/run-game.sh [BUILD_DIR] [GAME ARGUMENTS...]
set -u
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "make run: no display to open a window on${DISPLAY:+ (DISPLAY=$DISPLAY does not answer)}; filming the demo match instead (build/demo/)."
  scripts/install-deps.sh record || exit 1
  cmake --build "$build" --target velmora-record >/dev/null || exit 1
  mkdir -p "$build/demo"
  match="--nodes 120 --match 7eddc1d1E"
  # shellcheck disable=SC2086
  "$build/velmora-record" $match --speed 4 -o "$build/demo/velmora-match.mp4" >/dev/null &&
    "$build/velmora-record" $match --speed 16 --pause 0.5 --from-turn 14 --size 640x480 \
      -o "$build/demo/velmora-match.gif" >/dev/null
  exit
fi
exec "$build/velmora-launcher" "$@"
