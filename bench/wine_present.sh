#!/usr/bin/env bash
# The Windows game under Wine beside the native game, in one run on one
# private Xvfb (1280x800, no GPU) with openbox: frames per second (the
# game's REVERISCAPE_FRAME_STATS lines) and CPU over a window of seconds,
# for the hero standing and walking. Under Wine the CPU is the game's
# process plus the wineserver's; the X server's own share is shown apart
# for both games, since presenting costs there too. Both ways of presenting
# under Wine: the game's own choice (the window's surface) and SDL's
# renderer.
#   bash bench/wine_present.sh [NATIVE_BUILD] [WINDOWS_BUILD] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "${1:-$root/build-test}" && pwd)
win=$(cd "${2:-$root/build-windows}" && pwd)
seconds=${3:-5}
warmup=3
for f in "$native/reveriscape" "$win/reveriscape.exe"; do
  [ -f "$f" ] || { echo "wine_present: $f is missing: build it first" >&2; exit 1; }
done
source "$root/tools/windows/wine_env.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
# The game reads and writes the player's settings file; these runs keep their own.
export XDG_CONFIG_HOME="$work/config"
wine_start "$work"

hz=$(getconf CLK_TCK)
ticks() {
  local f
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] || { echo 0; return; }
  read -r f <"/proc/$1/stat"; f=${f##*) }; set -- $f; echo $((${12} + ${13}))
}
percent() { awk -v d="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", d / hz / s * 100 }'; }
game_fps() {
  grep 'frames presented in' "$1" | tail -n +$((warmup + 1)) | head -n "$seconds" |
    awk '{ f += $2; ms += $6 } END { if (ms) printf "%.1f", f * 1000 / ms; else print "?" }'
}

# run LABEL DIR PROGRAM...: the game in a window for warm-up + $seconds;
# walks the hero when LABEL ends in "walking".
run() {
  local label=$1 dir=$2; shift 2
  local log="$work/game.log"
  (cd "$dir" && exec env REVERISCAPE_FRAME_STATS=1 "$@" --window 2>"$log") &
  local pid=$! walker=""
  if [[ $label == *walking ]]; then
    (sleep 1.5; xdotool keydown Right) &
    walker=$!
  fi
  sleep "$warmup"
  local server; server=$(pgrep -n -x wineserver64 || pgrep -n -x wineserver || true)
  [[ $label == wine* ]] || server=""
  local g0 s0 x0 g1 s1 x1
  g0=$(ticks "$pid") s0=$(ticks "$server") x0=$(ticks "$wine_xvfb")
  sleep "$seconds"
  g1=$(ticks "$pid") s1=$(ticks "$server") x1=$(ticks "$wine_xvfb")
  if [ -n "$walker" ]; then wait "$walker" || true; xdotool keyup Right || true; fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  local path; path=$(sed -n 's/.*first frame presented at [0-9]* ns (\(.*\))/\1/p' "$log" | tr -d '\r')
  printf '%-34s %7s %9s %9s %9s  %s\n' "$label" "$(game_fps "$log")" \
    "$(percent $((g1 - g0 + s1 - s0)))" "$(percent $((s1 - s0)))" "$(percent $((x1 - x0)))" "$path"
}

printf '%-34s %7s %9s %9s %9s  %s\n' "1280x800, ${seconds} s" "fps" "CPU %" "wineserv" "Xvfb %" \
  "present path"
for scene in standing walking; do
  run "native $scene" "$native" "$native/reveriscape"
  run "wine $scene" "$win" "$WINE" "$win/reveriscape.exe"
  run "wine $scene, renderer forced" "$win" env REVERISCAPE_PRESENT=renderer "$WINE" \
    "$win/reveriscape.exe"
done
zip=$(ls "$win"/reveriscape-*-win64.zip 2>/dev/null | head -1)
[ -n "$zip" ] && echo "zip: $(basename "$zip") $(du -k "$zip" | cut -f1) KiB"
true
