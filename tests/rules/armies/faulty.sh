#!/bin/sh
# A program that answers the set-up, then fails its first turn as $1 says
# (unended and chatty exit after writing to standard error),
# after VELMORA_TEST_DELAY seconds. Its process group goes to
# $VELMORA_TEST_DIR/$1.group, for the test to check that nothing of it is
# left.
kind=$1
echo $$ >"$VELMORA_TEST_DIR/$kind.group"
next_go() { while read -r line; do [ "$line" = go ] && return 0; done; exit 0; }
next_go
echo ready
next_go
sleep "${VELMORA_TEST_DELAY:-0}"
case $kind in
  crash) kill -SEGV $$ ;;
  hang) ;;
  wrong) echo hello ;;
  twice) printf 'move 0 L\nmove 0 L\ndone\n' ;;
  notyours) printf 'move 99 L\ndone\n' ;;
  flood) yes '' ;;
  close) exec 0<&- ;;
  child) sleep 60 & exit 0 ;;
  unended) printf 'last words, no newline' >&2 && exit 3 ;;
  chatty) yes 'a line of standard error, over and over' | head -c 6000000 >&2 && exit 3 ;;
esac
sleep 60
