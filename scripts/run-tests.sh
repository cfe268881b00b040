#!/bin/sh
# make test: runs every test through CTest, then says on screen why tests
# were skipped, one line per cause with the number of tests it skipped
# ("28 tests skipped: starting Xorg needs root ..."), which ctest itself keeps
# in its log. A test says why in its output: a GoogleTest skip on the lines
# after its "Skipped", a script that exits with its test's SKIP_RETURN_CODE on
# its last line. Where tests failed it ends by naming them, so that a skip
# summary never stands last under a failure. It ends with ctest's own status.
#
#   scripts/run-tests.sh BUILD_DIR [CTEST ARGUMENTS...]
set -u
build=$1
shift
results=$(cd "$build" && pwd)/Testing/make-test.xml
rm -f "$results"

status=0
ctest --test-dir "$build" --output-junit "$results" "$@" || status=$?

# CTest's JUnit report holds each test's status and its whole output.
[ -f "$results" ] && awk '
  function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
  }
  function trim(s) { sub(/^[ \t\r]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
  # The cause a test gave, without the names of the programs that passed it
  # on ("monkey: skipped: xserver.sh: ..."), so that equal causes group.
  function cause(   i, found, line, last) {
    found = 0
    last = ""
    for (i = 1; i <= n; i++) {
      line = trim(out[i])
      if (line ~ /: Skipped$/ || line == "Skipped") {
        found = 1
        last = ""
      } else if (found && line ~ /^\[  SKIPPED \]/) {
        break
      } else if (line != "") {
        last = line
        if (found) break
      }
    }
    if (last == "") return "no reason given"
    while (match(last, /^[A-Za-z0-9_.+-]+: +/)) last = substr(last, RLENGTH + 1)
    sub(/\.$/, "", last)
    return last
  }
  /<testcase / {
    match($0, /name="[^"]*"/)
    name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
    skipped = 0; failed = ($0 ~ /status="fail"/); n = 0; inside = 0
  }
  /<skipped / { skipped = 1 }
  {
    line = $0
    if (!inside && (at = index(line, "<system-out>"))) {
      inside = 1
      line = substr(line, at + 12)
    }
    if (inside) {
      if ((at = index(line, "</system-out>"))) {
        inside = 0
        line = substr(line, 1, at - 1)
        if (line != "") out[++n] = unescape(line)
      } else {
        out[++n] = unescape(line)
      }
      next
    }
  }
  /<\/testcase>/ {
    if (skipped) {
      c = cause()
      if (!(c in count)) order[++causes] = c
      count[c]++
    }
    if (failed) failures = failures (nfailed++ ? ", " : "") name
  }
  END {
    # The commonest cause first.
    for (i = 1; i <= causes; i++) {
      for (j = i + 1; j <= causes; j++) {
        if (count[order[j]] > count[order[i]]) { t = order[i]; order[i] = order[j]; order[j] = t }
      }
    }
    if (causes) print ""
    for (i = 1; i <= causes; i++) {
      c = order[i]
      printf "%d test%s skipped: %s\n", count[c], count[c] == 1 ? "" : "s", c
    }
    if (nfailed) printf "%d test%s FAILED: %s\n", nfailed, nfailed == 1 ? "" : "s", failures
  }
' "$results"
exit $status
