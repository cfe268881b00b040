#!/bin/sh
# make run: starts the game in the build folder (where its pictures and font
# are made) through the same launcher as the installed game, so that on a
# display without the 1024 x 768 mode at 75 Hz it opens in a window instead.
# With no display at all it films the README's named match with
# velmora-record instead, as make films does (scripts/films.sh).
#
#   scripts/run-game.sh [BUILD_DIR] [GAME ARGUMENTS...]
set -u
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "make run: no display to open a window on${DISPLAY:+ (DISPLAY=$DISPLAY does not answer)}; a match is filmed instead, as make films does."
  scripts/install-deps.sh record || exit 1
  exec scripts/films.sh "$build" "make run"
fi
exec "$build/velmora-launcher" "$@"
