#!/bin/sh
# A program that plays its first match with no moves at all, and then, at
# every later start, exits at once with 127, as a command not found does.
played="$VELMORA_TEST_DIR/once.played"
[ -e "$played" ] && exit 127
: >"$played"
while read -r line; do
  case $line in
    go) [ -n "${said:-}" ] && echo done || { echo ready; said=1; } ;;
  esac
done
