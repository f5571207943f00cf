#!/usr/bin/env bash
# Builds everything and runs every test. The window tests run on a private
# Xvfb server started for the run, whatever DISPLAY says.
#   tools/test.sh               normal build
#   tools/test.sh --sanitize    also the AddressSanitizer + UBSan build and
#                               the ThreadSanitizer build, and a short fuzzing
#                               of the file readers
# Both also build the web page and test it (tools/web/test.sh): the golden
# runs under Node and the page in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh --tests

# The window tests' screen: a private X server (the tests hand it from one
# program to the next through REVERISCAPE_TEST_SCREEN), so no window or key
# press lands on the desktop this runs on. REVERISCAPE_TEST_HOST_DISPLAY=1
# runs them on DISPLAY instead. Everything else the run writes goes into
# one folder of its own, gone at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/reveriscape-test.XXXXXX")
# shellcheck source=tools/private_screen.sh
. tools/private_screen.sh
trap 'screen_stop; rm -rf "$work"' EXIT
if [ "${REVERISCAPE_TEST_HOST_DISPLAY:-}" = 1 ]; then
  echo "Window tests on this display (${DISPLAY:-none set})"
else
  screen_start "$work" 1280x800
  export REVERISCAPE_TEST_SCREEN="$DISPLAY $screen_xvfb"
fi
mkdir "$work/tmp"
export TMPDIR="$work/tmp"

# The layout of the sources first: it takes a second and needs no build.
bash tools/check_format.sh

jobs=$(nproc)
# run_suite BUILD_DIR "CTEST ARGS" CMAKE ARGS...
run_suite() {
  local dir=$1 ctest_args=$2; shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # shellcheck disable=SC2086
  (cd "$dir" && ctest --output-on-failure -j"$jobs" $ctest_args)
}
run_suite build-test "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" = "--sanitize" ]; then
  run_suite build-asan "" -DCMAKE_BUILD_TYPE=Debug -DREVERISCAPE_SANITIZE=address,undefined
  # The thread checker is for the threaded parts; the long single-threaded
  # games (golden runs, long play) already run in the two builds above.
  run_suite build-tsan "-E ^(SimGolden|PlayTest)\." \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREVERISCAPE_SANITIZE=thread
fi

# The Windows build under Wine (its own X server and prefix): the golden
# runs bit for bit, the window, the zip and a Linux recording replayed.
bash tools/windows.sh
bash tools/windows/test.sh build-windows build-test

# The web build: the golden runs under Node and the page in headless
# chromium (the SDL libraries for it are built once and cached).
bash tools/web/test.sh build-web

# Fuzzing: the readers of "sound.dxg" and of scenarios, and the game played
# from any scenario, all at once for half a minute from their seeds (and
# every input kept from earlier faults), with the sanitizers on. The soak needs no step here: it is a test of its own
# (Soak.RandomPlay) in the builds above.
if [ "${1:-}" = "--sanitize" ]; then
  bash tools/fuzz.sh 25
fi
