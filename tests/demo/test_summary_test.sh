#!/bin/sh
# make test's summary (scripts/run-tests.sh) over a small CTest project of
# its own: GoogleTest skips and a script's skip by its return code grouped by
# cause, one line each with the count, the commonest first; words that XML
# escapes come back whole; a failure is never counted as a skip, is named
# last, and ctest's own status comes through unchanged.
#   test_summary_test.sh SOURCE_DIR
set -eu
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/said" 2>/dev/null; exit 1; }

root="starting Xorg needs root (or sudo without a password); not available here"
# A GoogleTest program's words for a test skipped with a message.
cat >"$work/gtest_skip.sh" <<'EOF'
#!/bin/sh
printf '[ RUN      ] Suite.%s\n/src/test.cpp:12: Skipped\n%s\n\n[  SKIPPED ] Suite.%s (3 ms)\n' \
  "$1" "$2" "$1"
printf '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] Suite.%s\n' "$1"
EOF
chmod +x "$work/gtest_skip.sh"

project() {  # project WITH_FAILURE: writes the CTest project into $work/src
  mkdir -p "$work/src"
  cat >"$work/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(summary NONE)
enable_testing()
foreach(name Window Mouse)
  add_test(NAME \${name} COMMAND $work/gtest_skip.sh \${name} "xserver.sh: $root")
endforeach()
add_test(NAME Fonts COMMAND $work/gtest_skip.sh Fonts "ImageMagick's import & <xdotool> are not installed")
set_tests_properties(Window Mouse Fonts PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
add_test(NAME Monkey COMMAND sh -c "echo 'monkey: seed 5, 120 s'; echo 'monkey: skipped: xserver.sh: $root'; exit 77")
set_tests_properties(Monkey PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Rules COMMAND sh -c "echo all rules hold")
EOF
  if [ "$1" = yes ]; then
    cat >>"$work/src/CMakeLists.txt" <<EOF
add_test(NAME Broken COMMAND sh -c "echo 'xserver.sh: $root'; exit 3")
EOF
  fi
  rm -rf "$work/build"
  cmake -S "$work/src" -B "$work/build" >/dev/null || fail "the project did not configure"
}

summary() { sed -n '/^[0-9]* tests\{0,1\} \(skipped\|FAILED\): /p' "$work/said"; }

project no
status=0
"$source_dir/scripts/run-tests.sh" "$work/build" -j 2 >"$work/said" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a run with only skips ended with $status"
cat >"$work/expected" <<EOF
3 tests skipped: $root
1 test skipped: ImageMagick's import & <xdotool> are not installed
EOF
summary | diff "$work/expected" - >"$work/diff" || fail "the summary: $(cat "$work/diff")"
[ "$(tail -n 1 "$work/said")" = "1 test skipped: ImageMagick's import & <xdotool> are not installed" ] ||
  fail "the summary is not last"

# With a failure whose output reads like a skip's.
project yes
plain=0
ctest --test-dir "$work/build" -j 2 >/dev/null 2>&1 || plain=$?
[ "$plain" -ne 0 ] || fail "ctest itself passed a failing test"
status=0
"$source_dir/scripts/run-tests.sh" "$work/build" -j 2 >"$work/said" 2>&1 || status=$?
[ "$status" -eq "$plain" ] || fail "ctest ended with $plain, the summary's script with $status"
cat >"$work/expected" <<EOF
3 tests skipped: $root
1 test skipped: ImageMagick's import & <xdotool> are not installed
1 test FAILED: Broken
EOF
summary | diff "$work/expected" - >"$work/diff" || fail "the summary with a failure: $(cat "$work/diff")"
echo "ok"
