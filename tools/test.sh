#!/usr/bin/env bash
# Builds everything and runs every test. Window tests need a display: when
# none is set, a private Xvfb server is started for the run.
#   tools/test.sh               normal build
#   tools/test.sh --sanitize    also the AddressSanitizer + UBSan build and
#                               the ThreadSanitizer build, and a short fuzzing
#                               of the file readers
# Both also build the web page and test it (tools/web/test.sh): the golden
# runs under Node and the page in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh --tests

xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/tmp/reveriscape-xvfb.log 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # A window manager, as on a player's desktop: full screen, focus and the
  # close button behave as they do there.
  openbox --sm-disable >/tmp/reveriscape-wm.log 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
fi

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

# Fuzzing: the readers of "sound.dxg" and of scenarios, half a minute from
# their seeds (and every input kept from earlier faults), with the
# sanitizers on. The soak needs no step here: it is a test of its own
# (Soak.RandomPlay) in the builds above.
if [ "${1:-}" = "--sanitize" ]; then
  bash tools/fuzz.sh 25
fi
