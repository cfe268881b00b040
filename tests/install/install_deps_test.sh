#!/bin/sh
# scripts/install-deps.sh and the make targets on it, against stand-ins for
# dpkg-query, apt-get, id and sudo on a PATH that holds nothing else of the
# machine's: nothing missing; a plain user without sudo (one line naming what
# root runs, and make stops on it before building); root (one line per step,
# apt's words in the log, the end of the log on a failure); and sudo.
#   install_deps_test.sh SOURCE_DIR
set -eu
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

bin=$work/bin
mkdir -p "$bin"
for tool in awk grep sed tail dirname cat make rm ln; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
# Installed: the names listed in $work/installed, or every name asked for.
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
shift 2
for p in "$@"; do
  if [ ! -e "$FAKE/installed" ] || grep -qx "$p" "$FAKE/installed"; then
    echo "$p install ok installed"
  else
    echo "dpkg-query: no packages found matching $p" >&2
  fi
done
EOF
cat >"$bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
# apt-get: the noise of the real one, its summary for --print-uris, and a
# failure where asked.
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} uid=$FAKE_UID $*" >>"$FAKE/calls"
echo "Reading package lists... Done"
case " $* " in
  *" --print-uris "*)
    echo "0 upgraded, 285 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 12.5 MB/212 MB of archives."
    echo "After this operation, 794 MB of additional disk space will be used."
    echo "'http://mirror/pool/f/ffmpeg_5.1_amd64.deb' ffmpeg_5.1_amd64.deb 1751144 MD5Sum:0"
    ;;
  *" install "*)
    echo "(Reading database ... 5%"
    echo "debconf: delaying package configuration, since apt-utils is not installed"
    if [ -e "$FAKE/apt-fails" ]; then
      echo "E: Failed to fetch ffmpeg_5.1_amd64.deb  Connection failed" >&2
      exit 100
    fi
    ;;
esac
EOF
cat >"$work/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$FAKE/calls"
FAKE_UID=0 exec "$@"
EOF
chmod +x "$bin/dpkg-query" "$bin/id" "$bin/apt-get" "$work/sudo"

export FAKE="$work" FAKE_UID=1000 PATH="$bin" VELMORA_DEPS_LOG="$work/deps.log"
unset DISPLAY DEBIAN_FRONTEND
deps=$source_dir/scripts/install-deps.sh
run() {  # run COMMAND...: its status in $status, its words in $work/out and $work/err
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
}
lines() { awk 'END {print NR}' "$1"; }

# Nothing missing: nothing said, apt-get never run.
FAKE_UID=1000
run "$deps" all
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "with nothing missing: $(cat "$work/err")"
[ ! -e "$work/calls" ] || fail "apt-get ran with nothing missing"

# A plain user without sudo, the game's packages but ffmpeg in place: one
# line naming the target root runs, in this checkout.
printf '%s\n' g++ make cmake ninja-build pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev \
  libegl-dev libx11-dev libxrandr-dev libxxf86vm-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 \
  libfreetype-dev fonts-dejavu-core libpng-dev x11-utils >"$work/installed"
run "$deps" record
[ "$status" -eq 1 ] || fail "a user who cannot install ended with $status"
[ ! -s "$work/out" ] && [ "$(lines "$work/err")" -eq 1 ] || fail "not one line: $(cat "$work/out" "$work/err")"
grep -q "^install-deps.sh: 1 Debian package .* needs root .*: as root, run \"make deps-record\" in $source_dir\$" \
  "$work/err" || fail "the line names no command for root: $(cat "$work/err")"
run "$deps" game
[ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "the game's packages are all there: $(cat "$work/err")"
# make run with no display needs the recorder, and python3 for the starter
# army: make stops on that one line before configuring anything.
run make -C "$source_dir" --no-print-directory run BUILD="$work/build"
[ "$status" -eq 2 ] || fail "make run as a user who cannot install ended with $status"
[ ! -s "$work/out" ] && [ "$(lines "$work/err")" -eq 1 ] || fail "make said more than one line: $(cat "$work/out" "$work/err")"
grep -q '^Makefile:[0-9]*: \*\*\* 2 Debian packages .*run "make deps-run" in .*  Stop\.$' "$work/err" ||
  fail "make's line: $(cat "$work/err")"
[ ! -e "$work/build" ] || fail "make run went on to configure the build"
[ ! -e "$work/calls" ] || fail "apt-get ran for a user who cannot install"

# Root: one line per step, apt's words in the log only, the missing names
# handed to apt-get and debconf asking nothing.
rm "$work/installed"
: >"$work/installed"
FAKE_UID=0
run "$deps" record
[ "$status" -eq 0 ] || fail "root's install ended with $status: $(cat "$work/err")"
[ ! -s "$work/err" ] && [ "$(lines "$work/out")" -eq 2 ] || fail "not two lines: $(cat "$work/out" "$work/err")"
grep -qx "install-deps.sh: updating the package lists (apt-get update; its output goes to $work/deps.log)" \
  "$work/out" || fail "the first step: $(cat "$work/out")"
grep -qx "install-deps.sh: installing what the game and its recorder need: 20 missing, 285 packages with what they depend on, 12.5 MB to download, 794 MB once unpacked" \
  "$work/out" || fail "the second step: $(cat "$work/out")"
grep -q "Reading database" "$work/deps.log" || fail "dpkg's words are not in the log"
[ "$(grep -c "DEBIAN_FRONTEND=noninteractive uid=0 " "$work/calls")" -eq 3 ] ||
  fail "apt-get not run three times as root, non-interactive: $(cat "$work/calls")"
grep -q "install -y --no-install-recommends g++ make .* x11-utils ffmpeg\$" "$work/calls" ||
  fail "the missing packages were not asked for: $(cat "$work/calls")"

# make run's set where a display answers: the game's and python3, no ffmpeg.
: >"$work/calls"
DISPLAY=:99 run "$deps" run
[ "$status" -eq 0 ] || fail "make run's install ended with $status: $(cat "$work/err")"
grep -qx "install-deps.sh: installing what the game needs to be built and run, and the starter armies: 20 missing, .*" \
  "$work/out" || fail "make run's step: $(cat "$work/out")"
grep -q "install -y --no-install-recommends g++ .* x11-utils python3\$" "$work/calls" ||
  fail "make run did not ask for the game's packages and python3 alone: $(cat "$work/calls")"

# A failed step: its command and the end of the log, and status 1.
: >"$work/apt-fails"
run "$deps" game
[ "$status" -eq 1 ] || fail "a failed install ended with $status"
grep -q "^install-deps.sh: \"apt-get install -y --no-install-recommends g++ .*\" failed; the end of its output (all of it in $work/deps.log):\$" \
  "$work/err" || fail "the failure is not said: $(cat "$work/err")"
grep -q "^E: Failed to fetch" "$work/err" || fail "no end of the log: $(cat "$work/err")"
rm "$work/apt-fails"

# A user with sudo: the script again through it.
: >"$work/calls"
FAKE_UID=1000
ln -s "$work/sudo" "$bin/sudo"
run "$deps" demo
[ "$status" -eq 0 ] || fail "the install through sudo ended with $status: $(cat "$work/err")"
grep -qx "sudo $deps demo" "$work/calls" || fail "sudo was not asked: $(cat "$work/calls")"
grep -q "uid=0 install -y --no-install-recommends g++ .* xserver-xorg-core .* ffmpeg\$" "$work/calls" ||
  fail "the demo's packages were not installed as root: $(cat "$work/calls")"
echo "ok"
