#!/bin/sh
# The README as a new user follows it on a fresh Debian 12: a minbase chroot
# made by debootstrap, as root `apt-get update && apt-get install -y make
# git`, the repository cloned, `make run` (with no display: it films a
# match), then every command of the README's arena section ("Write your own
# army") in the order written, from the repository's top folder. Each step
# must end with 0; its time is printed. Where it cannot run (not root, no
# debootstrap, too little room, Debian's mirror out of reach) it is skipped
# with the reason, status 77.
#   fresh_machine_test.sh SOURCE_DIR
# VELMORA_FRESH_KEEP=1 keeps the chroot (its folder is printed).
set -u
source_dir=$(cd "$1" && pwd)
mirror=${VELMORA_FRESH_MIRROR:-http://deb.debian.org/debian}
skip() { echo "fresh_machine_test: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "a chroot needs root; not available here"
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed (make deps installs it)"
room=$(df -Pk /var/tmp | awk 'NR == 2 {print $4}')
[ "$room" -gt 4000000 ] || skip "a fresh Debian and its build need 4 GB in /var/tmp; $((room / 1024)) MB free"
git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1 || skip "$source_dir is not a git checkout to clone"

root=$(mktemp -d /var/tmp/velmora-fresh.XXXXXX)
cleanup() {
  for m in dev/pts dev sys proc; do umount -l "$root/$m" 2>/dev/null; done
  if [ -n "${VELMORA_FRESH_KEEP:-}" ]; then
    echo "fresh_machine_test: the chroot is kept in $root, its log in $root.log"
  else
    rm -rf "$root" "$root.log" "$root.commands"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a step, timed; its output goes to the log, and its end is shown when
# it fails.
log=$root.log
: >"$log"
step() {
  name=$1
  shift
  echo "== $name" >>"$log"
  start=$(date +%s)
  "$@" >>"$log" 2>&1
  status=$?
  echo "step $name: $(($(date +%s) - start)) s"
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$log"
    fail "$name ended with status $status"
  fi
}
inside() {  # inside COMMAND: sh -c COMMAND in the chroot, root's login-like environment
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb /bin/sh -c "$1"
}

start=$(date +%s)
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1; then
  if grep -qi "couldn't download\|failed to fetch\|could not resolve\|connection failed\|unable to connect" "$log"; then
    skip "Debian's mirror ($mirror) is out of reach"
  fi
  tail -n 30 "$log"
  fail "debootstrap failed"
fi
echo "step debootstrap --variant=minbase bookworm: $(($(date +%s) - start)) s"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mount --bind /dev "$root/dev" && mount --bind /dev/pts "$root/dev/pts" &&
  mount --bind -o ro /sys "$root/sys" || fail "cannot mount /proc, /dev and /sys in the chroot"
inside 'command -v python3' >/dev/null && fail "the fresh system has python3 already"

step "apt-get update && apt-get install -y make git" inside 'apt-get update && apt-get install -y make git'
# The clone, as `git clone URL velmora` makes it (the URL being this checkout).
git clone --quiet "$source_dir" "$root/root/velmora" || fail "cannot clone $source_dir"
step "make run (no display: it films a match)" inside 'cd /root/velmora && make run'

# The arena section's commands: its indented lines, a line ending in a
# backslash joined to the next.
commands=$root.commands
awk '
  /^## / { inside = ($0 == "## Write your own army") ; next }
  inside && (/^    [^ ]/ || (joined != "" && /^    /)) {
    line = substr($0, 5)
    sub(/^ +/, "", line)
    if (joined != "") line = joined " " line
    if (line ~ /\\$/) { sub(/ *\\$/, "", line); joined = line; next }
    joined = ""
    print line
  }
' "$root/root/velmora/README.md" >"$commands"
[ "$(wc -l <"$commands")" -ge 3 ] || fail "the arena section has fewer than 3 commands: $(cat "$commands")"
n=0
while IFS= read -r command; do
  n=$((n + 1))
  # A film is made anew, even of a picture the clone has.
  case $command in *velmora-record*" -o "*) rm -f "$root/root/velmora/${command##* -o }" ;; esac
  step "$command" inside "cd /root/velmora && $command" </dev/null
  case $command in
    *velmora-sim*--esferas*)
      grep -q '^side esferas program wins=[0-9]* losses=[0-9]* undecided=[0-9]* forfeits=0 ' "$log" ||
        fail "the tournament's summary has no side line without forfeits: $(tail -n 5 "$log")"
      ;;
    *velmora-record*" -o "*)
      file=${command##* -o }
      [ -s "$root/root/velmora/$file" ] || fail "$command made no $file"
      ;;
  esac
done <"$commands"
echo "ok: $n commands of the arena section, in order, on a fresh Debian 12"
