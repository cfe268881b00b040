#!/bin/sh
# Installs the Debian packages a make target needs, and nothing when they are
# all present. Installing needs root: it runs as root, or again through sudo;
# with neither, it says in one line what root should run, and ends with 1.
#
#   install-deps.sh SET          installs what SET lacks
#   install-deps.sh --check SET  prints nothing where SET is in place or can be
#                                installed here, else that one line (make
#                                stops on it before building anything)
#
#   game    building and running the game
#   record  the game and velmora-record's videos
#   arena   what the README's arena commands run besides ours: python3, for
#           the starter army in Python
#   run     make run: game, or record where there is no display to open a
#           window on, and arena
#   demo    the game, played and recorded on a private X server
#   all     everything: the tests, the statistics, the fuzzers, the package
#           and its checks (make test and the rest)
#
# It prints one line per step: the package lists updated, then what is
# installed, how many packages and how much is downloaded. apt's and dpkg's
# own words go to a log (VELMORA_DEPS_LOG, /var/log/velmora-deps.log by
# default), whose end is shown when a step fails.
set -eu
me="install-deps.sh"
here=$(cd "$(dirname "$0")/.." && pwd)

# Compilers, the libraries the game and the recorder link, the software
# renderer they draw with (in a window, and through EGL with no display), and
# what our generators of the game's data files read.
game="
  g++ make cmake ninja-build pkg-config
  freeglut3-dev libglu1-mesa-dev libgl-dev libegl-dev libx11-dev libxrandr-dev libxxf86vm-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libfreetype-dev fonts-dejavu-core libpng-dev
  x11-utils
"
# The encoder of velmora-record's videos.
record="
  ffmpeg
"
# The starter army in Python, that the README's first arena command plays.
arena="
  python3
"
# A private Xorg on the dummy driver, real input, screenshots and recordings.
demo="
  xserver-xorg-core xserver-xorg-video-dummy xdotool x11-xserver-utils imagemagick ffmpeg
"
# The test suite and the other targets (python3 runs the armies of the tests
# and the starter army in Python; debootstrap makes the fresh Debian the
# README is tried on).
all="
  time libgtest-dev apitrace python3 debootstrap
  dpkg-dev desktop-file-utils man-db lintian appstream mandoc
  clang libclang-rt-14-dev clang-format
  xvfb weston xwayland gnuplot-nox
"

check=""
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
set_name=${1:-all}
# make run films the demo where no window can be opened (see run-game.sh);
# an xdpyinfo not yet installed cannot tell, and the display is believed.
with_arena=""
if [ "$set_name" = run ]; then
  set_name=game
  with_arena=1
  if [ -z "${DISPLAY:-}" ] ||
    { command -v xdpyinfo >/dev/null 2>&1 && ! xdpyinfo >/dev/null 2>&1; }; then
    set_name=record
  fi
fi
case "$set_name" in
  game) packages=$game target=deps-game what="what the game needs to be built and run" ;;
  record) packages="$game $record" target=deps-record what="what the game and its recorder need" ;;
  arena) packages=$arena target=deps-arena what="what the starter armies run on" ;;
  demo) packages="$game $demo" target=deps-demo what="what the game and the private X server need" ;;
  all) packages="$game $record $demo $arena $all" target=deps what="what the tests and every make target need" ;;
  *)
    echo "usage: $0 [--check] [game | record | arena | run | demo | all]" >&2
    exit 2
    ;;
esac
if [ -n "$with_arena" ]; then
  packages="$packages $arena"
  target=deps-run what="$what, and the starter armies"
fi

# One dpkg-query for them all: make run asks on every start.
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${Package} ${Status}\n' $packages 2>/dev/null |
  awk '$NF == "installed" && $(NF - 1) == "ok" {sub(/:.*/, "", $1); print $1}') || true
missing=""
count=0
for p in $packages; do
  case " $missing " in *" $p "*) continue ;; esac
  if ! echo "$installed" | grep -qx "$p"; then
    missing="$missing $p"
    count=$((count + 1))
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  line="$count Debian packages that velmora needs are missing"
  [ "$count" -gt 1 ] || line="1 Debian package that velmora needs is missing"
  line="$line, and installing needs root (once; there is no sudo here):"
  line="$line as root, run \"make $target\" in $here"
  if [ -n "$check" ]; then
    echo "$line"
    exit 0
  fi
  echo "$me: $line" >&2
  exit 1
fi
[ -n "$check" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "$me: installing$missing needs root: asking sudo"
  exec sudo "$0" "$set_name"
fi

export DEBIAN_FRONTEND=noninteractive LC_ALL=C
log=${VELMORA_DEPS_LOG:-/var/log/velmora-deps.log}
: >"$log"
# Runs a step, its words in the log; on failure, says so with the log's end.
step() {
  echo "== $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "$me: \"$*\" failed; the end of its output (all of it in $log):" >&2
    tail -n 15 "$log" >&2
    exit 1
  fi
}

echo "$me: updating the package lists (apt-get update; its output goes to $log)"
step apt-get update

# What apt would fetch and unpack, from its own summary: the packages newly
# installed or upgraded, the download ("Need to get 0 B/30 MB" where some are
# in the cache already) and the room taken.
# shellcheck disable=SC2086
step apt-get install --print-uris -y --no-install-recommends $missing
summary=$(sed -n '/^== apt-get install --print-uris/,$p' "$log" | awk '
  BEGIN {n = 0; d = "0 B"; s = "0 B"}
  / upgraded, .* newly installed/ {n = $1 + $3}
  /^Need to get / {d = $0; sub(/^Need to get /, "", d); sub(/ of archives.*/, "", d); sub(/\/.*/, "", d)}
  /^After this operation, / {s = $4 " " $5}
  END {printf "%d packages with what they depend on, %s to download, %s once unpacked", n, d, s}')
echo "$me: installing $what: $count missing, $summary"
# shellcheck disable=SC2086
step apt-get install -y --no-install-recommends $missing
