#!/usr/bin/env bash
# The Windows build checked under Wine, in one private prefix and one
# private X server made for the run:
#   - the headless driver runs every golden scenario and writes the very
#     bytes the Linux driver wrote (the same game, bit for bit, on another
#     OS and C runtime); bad flags and a missing or damaged "sound.dxg" give
#     the Linux messages;
#   - the zip, unpacked into an empty folder on the prefix that has no DLL of
#     ours anywhere, starts (a DLL missing from it would stop it here);
#   - the real window from the unpacked zip: a replayed first picture is the
#     native driver's, pixel for pixel; in the live game held keys walk the
#     hero, F10 opens the menu, Return on "exit" ends with status 0, and the
#     recording it made replays on Linux;
#   - a recording made by the Linux game replays in the Windows game and
#     driver to the final state line the Linux game wrote;
#   - the X server going away ends the game rather than leaving it hanging.
#   bash tools/windows/test.sh [WINDOWS_BUILD] [NATIVE_BUILD]
# The builds default to build-windows/ (tools/windows.sh) and build-test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win=$(cd "${1:-$root/build-windows}" && pwd)
native=$(cd "${2:-$root/build-test}" && pwd)
for tool in Xvfb openbox xdotool xprop xdpyinfo import compare convert unzip; do
  command -v "$tool" >/dev/null || { echo "windows test: $tool is needed" >&2; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
zip="$win/reveriscape-$version-win64.zip"
for f in "$win/reveriscape-sim.exe" "$zip" "$native/reveriscape" "$native/reveriscape-sim"; do
  [ -f "$f" ] || { echo "windows test: $f is missing: build it first" >&2; exit 1; }
done

source "$root/tools/windows/wine_env.sh"
work=$(mktemp -d)
game_pid=""
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  wine_stop
  rm -rf "$work"
}
trap finish EXIT
# The game reads and writes the player's settings file; these runs keep their own.
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# Wine's console ends lines with "\r\n".
unix_lines() { tr -d '\r'; }

t0=$SECONDS
wine_start "$work"
echo "Wine prefix and X server ready in $((SECONDS - t0)) s (display $DISPLAY)"

# --- The headless driver: the golden runs, byte for byte. -----------------
mkdir "$work/sim"
for scn in "$root"/tests/golden/*.scn; do
  name=$(basename "$scn" .scn)
  if ! (cd "$work/sim" && "$WINE" "$win/reveriscape-sim.exe" "$scn" -o out.jsonl \
          >/dev/null 2>"$work/sim/err"); then
    fail "golden $name: the driver failed: $(unix_lines <"$work/sim/err")"
  elif ! cmp -s "$work/sim/out.jsonl" "${scn%.scn}.jsonl"; then
    fail "golden $name: differs from the Linux lines"
    diff <(cut -c1-200 "${scn%.scn}.jsonl") <(cut -c1-200 "$work/sim/out.jsonl") | head -6 >&2
  else
    pass "golden $name: $(wc -l <"$work/sim/out.jsonl") lines as on Linux"
  fi
done

# --- The same words as on Linux for bad input. ----------------------------
# messages_alike LABEL DIR ARGS...: the two drivers' standard error and
# status, run in DIR, with the folder's name (Z:\... there, /... here) aside.
# Both drivers run from folders of their own: beside the builds' programs
# lies a "sound.dxg", which they would find. With FIRST_LINES=N only the
# first N lines are compared (the places tried differ: Windows has no
# installed data directory).
mkdir "$work/simbin" "$work/simbin-linux"
cp "$win/reveriscape-sim.exe" "$win"/*.dll "$work/simbin/"
cp "$native/reveriscape-sim" "$work/simbin-linux/"
messages_alike() {
  local label=$1 dir=$2; shift 2
  local linux windows ls=0 ws=0 keep=${FIRST_LINES:-1000}
  linux=$(cd "$dir" && "$work/simbin-linux/reveriscape-sim" "$@" 2>&1 >/dev/null) || ls=$?
  windows=$(cd "$dir" && "$WINE" "$work/simbin/reveriscape-sim.exe" "$@" 2>&1 >/dev/null |
            unix_lines) || ws=$?
  linux=$(head -n "$keep" <<<"$linux") windows=$(head -n "$keep" <<<"$windows")
  # The folder as each system writes it: Z:\work\...\sim\ there, /work/.../sim/ here.
  local here="$dir/" there
  there="Z:$(printf '%s' "$dir/" | tr / '\\')"
  linux=${linux//"$here"/DIR/} windows=${windows//"$there"/DIR/}
  if [ "$linux" != "$windows" ] || [ "$ls" != "$ws" ]; then
    fail "$label: Linux says ($ls) '$linux', Windows says ($ws) '$windows'"
  else
    pass "$label: '${linux:0:90}' (status $ls) on both"
  fi
}
printf 'frames 2\nprint\n' >"$work/sim/two.scn"
FIRST_LINES=2 messages_alike "no sound.dxg" "$work/sim" two.scn
# The same damaged bytes every run, so a difference can be run again.
for _ in 1 2 3 4 5; do printf 'not a wave collection'; done >"$work/sim/sound.dxg"
messages_alike "damaged sound.dxg" "$work/sim" two.scn
rm "$work/sim/sound.dxg"
messages_alike "bad flag" "$work/sim" --bogus
# The game's own command line, before any window.
linux=$("$native/reveriscape" --window --fullscreen 2>&1) && ls=0 || ls=$?
windows=$("$WINE" "$win/reveriscape.exe" --window --fullscreen 2>&1 | unix_lines) && ws=0 || ws=$?
[ "$linux" = "$windows" ] && [ "$ls" = "$ws" ] && pass "game's bad flags: '$linux'" ||
  fail "game's bad flags: Linux ($ls) '$linux', Windows ($ws) '$windows'"

# --- The zip on a prefix with no DLL of ours. -----------------------------
mkdir "$work/player"
(cd "$work/player" && unzip -q "$zip")
folder="$work/player/reveriscape-$version-win64"
[ -f "$folder/reveriscape.exe" ] || fail "the zip has no reveriscape-$version-win64/reveriscape.exe"
if ! find "$WINEPREFIX/drive_c" -iname 'SDL2*.dll' | grep -q . &&
   out=$(cd "$folder" && "$WINE" reveriscape.exe --version 2>&1 | unix_lines) &&
   [ "$out" = "$("$native/reveriscape" --version)" ]; then
  pass "the unpacked zip starts on a clean prefix: $out"
else
  fail "the unpacked zip does not start on a clean prefix: ${out:-}"
fi

# The exe's own version resource (not one of a library linked in whole).
strings=$(strings -el "$folder/reveriscape.exe")
described=$(grep -A1 -x FileDescription <<<"$strings" | grep -v -x -e FileDescription -e -- | sort -u)
if [ "$described" = reveriscape ] && grep -A1 -x FileVersion <<<"$strings" | grep -qx "$version"; then
  pass "the exe carries its version resource ($version)"
else
  fail "the exe's version resource is not the game's alone: $(tr '\n' ' ' <<<"$described")"
fi

# --- The real window, started from the unpacked zip. ----------------------
# The first frame as the native driver draws it, from the fixed replay the
# page test plays too: the enemy stands where the script puts it (no AI
# thread walks it), and the picture then stands for five seconds, the
# window in the background running no frames.
first_scn="$root/tests/web/first_frame.scn"
(cd "$work/sim" && "$native/reveriscape-sim" "$first_scn" -o /dev/null 2>/dev/null)

# find_window PID: the process's shown window named "reveriscape".
find_window() {
  local w
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' &&
      xprop -id "$w" WM_NAME 2>/dev/null | grep -q '= "reveriscape"$' && { echo "$w"; return 0; }
  done
  return 1
}
# start_game DIR ARGS...: the Windows game; its window id in $window.
window=""
start_game() {
  local dir=$1; shift
  window=""
  cd "$dir"
  "$WINE" reveriscape.exe "$@" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  cd - >/dev/null
  local i
  for i in $(seq 150); do
    kill -0 "$game_pid" 2>/dev/null || return 1
    window=$(find_window "$game_pid") && return 0
    sleep 0.1
  done
  return 1
}
# focus WINDOW: the keyboard's focus on it, set directly and checked.
focus() {
  local i
  for i in $(seq 30); do
    timeout 2 xdotool windowfocus --sync "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# gone PID SECONDS: waits for the process to end; kills it after SECONDS.
gone() {
  local i
  for i in $(seq $(($2 * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill "$1" 2>/dev/null
  return 1
}
# shot FILE: the window's client area, 8 bits a channel.
shot() { import -window "$window" -depth 8 "$1" 2>/dev/null; }
# pixel FILE X Y: "R,G,B" of one pixel.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }
# game_ends SECONDS: waits for the game to end (killed after SECONDS, and
# then "still running"); sets status to its exit status.
game_ends() {
  status=0
  if ! gone "$game_pid" "$1"; then
    wait "$game_pid" 2>/dev/null || true
    status="still running"
  else
    wait "$game_pid" || status=$?
  fi
  game_pid=""
}
# first_picture: waits for the overlay's white "FPS" below the menu strip
# in the window's shot "$work/shot.png".
first_picture() {
  local i
  for i in $(seq 100); do
    shot "$work/shot.png" && [ "$(pixel "$work/shot.png" 2 26)" != "" ] &&
      convert "$work/shot.png" -crop 40x14+0+22 -fuzz 10% -fill black +opaque white \
        -format '%[fx:mean>0.05]' info: | grep -q 1 && return 0
    sleep 0.1
  done
  return 1
}
hero_x() { grep -o '"Hero":{[^}]*' "$1" | grep -o '"X":-*[0-9]*' | cut -d: -f2; }

if start_game "$folder" --window --play "$first_scn"; then
  first_picture || true
  # The shot that saw the overlay may have caught the frame being presented.
  sleep 0.3
  shot "$work/shot.png"
  size=$(identify -format '%wx%h' "$work/shot.png")
  # The picture below the strip against the driver's, pixel for pixel as
  # RGB565, the frame-rate line aside (it follows the real clock).
  convert "$work/shot.png" -crop 641x481+0+20 +repage -alpha off -depth 8 rgb:"$work/got.rgb"
  convert "$work/sim/first_frame.png" -alpha off -depth 8 rgb:"$work/want.rgb"
  differ=$(python3 "$root/tools/windows/differ_565.py" "$work/want.rgb" "$work/got.rgb" 641 200 24)
  if [ "$size" = "641x501" ] && [ "$differ" = 0 ]; then
    pass "the window ($size) shows the driver's first picture, every pixel"
  else
    fail "the window ($size) differs from the driver's first picture in $differ pixels"
    cp "$work/shot.png" "$root/build-windows/window-test-shot.png" 2>/dev/null || true
  fi
  game_ends 20
  [ "$status" = 0 ] || fail "the first picture's replay: status $status: $(unix_lines <"$work/game.err")"
else
  fail "no window of the game appeared for the first picture: $(unix_lines <"$work/game.err")"
fi

if start_game "$folder" --window --record "$work/windows.rec"; then
  first_picture || fail "the live game's window shows no first picture"
  # Held keys walk the hero; the recording's end says how far.
  focus "$window" || fail "the game's window does not take the keyboard focus"
  xdotool keydown Right sleep 1 keyup Right
  sleep 0.3
  # F10 opens "File" at its first item, "exit", drawn highlighted.
  xdotool key F10
  opened=no
  for i in $(seq 50); do
    shot "$work/menu.png" && rgb=$(pixel "$work/menu.png" 59 25) &&
      IFS=, read -r r g b <<<"$rgb" && [ "$r" -lt 30 ] && [ "$g" -lt 30 ] &&
      [ "$b" -gt 100 ] && { opened=yes; break; }
    sleep 0.1
  done
  [ $opened = yes ] && pass "F10 opens the menu at \"exit\"" || fail "F10 did not open the menu"
  xdotool key Return
  game_ends 10
  [ "$status" = 0 ] && pass "File > exit ends the game with status 0" ||
    fail "File > exit: status $status: $(unix_lines <"$work/game.err")"
  x=$(hero_x "$work/windows.rec.state" 2>/dev/null || true)
  [ -n "$x" ] && [ "$x" -gt 168 ] && pass "the held Right walked the hero from x 168 to $x" ||
    fail "the hero did not walk (final x '${x:-none}')"
  if "$native/reveriscape-sim" "$work/windows.rec" -o /dev/null 2>"$work/replay.err"; then
    pass "the Windows recording replays on Linux to its final state line"
  else
    fail "the Windows recording replays differently on Linux: $(cat "$work/replay.err")"
  fi
else
  fail "no window of the game appeared: $(unix_lines <"$work/game.err")"
fi

# --- A Linux recording, replayed by the Windows build. --------------------
# Started beside its "sound.dxg": without it a message box would wait.
(cd "$native" && exec "$native/reveriscape" --window --record "$work/linux.rec" 2>/dev/null) &
linux_pid=$!
lw=""
for i in $(seq 150); do lw=$(find_window "$linux_pid") && break; sleep 0.1; done
sleep 1
if [ -n "$lw" ] && focus "$lw"; then
  # Escape is read as a held key, frame by frame: held long enough to be seen.
  xdotool keydown Right sleep 0.8 keyup Right keydown Down sleep 0.6 keyup Down \
    keydown Escape sleep 0.5 keyup Escape
else
  fail "the Linux game's window did not appear or take the focus"
fi
gone "$linux_pid" 10 || fail "the Linux game did not end on Escape"
wait "$linux_pid" || true
if [ -s "$work/linux.rec.state" ]; then
  (cd "$work/sim" && "$WINE" "$win/reveriscape-sim.exe" "$work/linux.rec" -o replay.jsonl \
     >/dev/null 2>"$work/replay.err") &&
    pass "the Windows driver replays the Linux recording to its final state line" ||
    fail "the Windows driver: $(unix_lines <"$work/replay.err")"
  if start_game "$folder" --window --play "$work/linux.rec" --state "$work/played.state"; then
    game_ends 60
    if [ "$status" = 0 ] && cmp -s "$work/played.state" "$work/linux.rec.state"; then
      pass "the Windows game plays the Linux recording to the same final state line"
    else
      fail "the Windows game's replay (status $status) ends elsewhere"
      diff "$work/linux.rec.state" "$work/played.state" | cut -c1-200 >&2 || true
    fi
  else
    fail "the Windows game did not open its window to replay"
  fi
else
  fail "the Linux game made no recording"
fi

# --- The display going away. ----------------------------------------------
if start_game "$folder" --window; then
  sleep 1
  kill "$wine_xvfb"
  wait "$wine_xvfb" 2>/dev/null || true
  wine_xvfb=""
  game_ends 15
  if [ "$status" != "still running" ]; then
    pass "with the X server gone the game ends (status $status)"
  else
    fail "the game still ran 15 s after its X server went away"
  fi
else
  fail "no window for the display check"
fi

echo "Windows checks under Wine: $failures failed, $((SECONDS - t0)) s"
[ "$failures" -eq 0 ]
