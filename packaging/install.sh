#!/bin/sh
# make install: builds, as the user, what the install rules install (the
# target velmora_installable: the programs, their data and documents, no
# test), then installs it. Only that last step runs through sudo, and only
# when the destination is not the user's to write: root, a PREFIX in the
# user's home and a DESTDIR staging folder need none.
#
#   install.sh BUILD JOBS [PREFIX]     DESTDIR is read from the environment
set -eu
build=$1
jobs=$2
prefix=${3:-$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")}
dest=${DESTDIR:-}$prefix

# The install makes the folders that are missing, so the nearest one that
# exists decides.
existing=$dest
while [ ! -e "$existing" ]; do existing=$(dirname "$existing"); done
if [ -w "$existing" ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "make install: $existing is not yours to write, and there is no sudo here." >&2
  echo "Run it as root, or install under a folder of yours: make install PREFIX=\$HOME/.local" >&2
  exit 1
fi

cmake --build "$build" -j "$jobs" --target velmora_installable
if [ -n "${3:-}" ]; then
  set -- --prefix "$3"
else
  set --
fi
# sudo starts the command with a clean environment: DESTDIR goes through env.
$as_root env DESTDIR="${DESTDIR:-}" cmake --install "$build" --strip "$@"
