#!/usr/bin/env bash
# The game in a web page beside the native game, in one run: frames per
# second of the page in headless chromium (software GL) at 1920x1080, CPU
# of all the browser's processes per second of play against the native
# game's (standing, in a 1920x1080 Xvfb screen, /proc utime+stime), time
# from navigation to the first frame from the local server, and the
# download size of the page, raw and gzip.
#   bash bench/web_present.sh [WEB_BUILD] [NATIVE_BUILD] [SECONDS]
# (defaults: build-web, build-web-host, 5; both built by tools/web/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
native=$(cd "${2:-build-web-host}" && pwd)
seconds=${3:-5}
for tool in Xvfb openbox xdpyinfo chromium node; do
  command -v "$tool" >/dev/null || { echo "web_present: $tool is needed" >&2; exit 1; }
done
[ -f "$web/reveriscape.wasm" ] || { echo "web_present: build the page first (bash tools/web.sh --no-serve)" >&2; exit 1; }
cmake --build "$native" --target reveriscape reveriscape_sound_dxg >/dev/null
(cd tools/web/browser && npm ci --no-audit --no-fund --silent)

hz=$(getconf CLK_TCK)
work=$(mktemp -d)
# shellcheck source=tools/private_screen.sh
. tools/private_screen.sh
trap 'screen_stop; rm -rf "$work"' EXIT
# The game reads and writes the player's settings file; these runs keep their own.
export XDG_CONFIG_HOME="$work/config"
ticks() { local f; read -r f <"/proc/$1/stat"; f=${f##*) }; set -- $f; echo $((${12} + ${13})); }

# The native game standing, CPU % of one core after a 3 s warm-up.
screen_start "$work" 1920x1080
(cd "$native" && exec ./reveriscape 2>/dev/null) &
game=$!
sleep 3
a=$(ticks "$game"); t0=$(date +%s%N)
sleep "$seconds"
b=$(ticks "$game"); t1=$(date +%s%N)
kill "$game"; wait "$game" 2>/dev/null || true
native_cpu=$(awk -v d=$((b - a)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", d / hz * 1e11 / ns }')

declare -A fig
while read -r k v; do fig[$k]=$v; done < <(node tools/web/browser/bench.js "$web" "$seconds")

size() {  # size FILES...: raw and gzip -9 bytes, summed
  local raw=0 gz=0 f
  for f in "$@"; do
    raw=$((raw + $(stat -c %s "$f")))
    gz=$((gz + $(gzip -9c "$f" | wc -c)))
  done
  echo "$raw $gz"
}
read -r raw gz < <(size "$web"/reveriscape.wasm "$web"/reveriscape.js "$web"/reveriscape.worker.js \
  "$web"/sound.dxg "$web"/index.html "$web"/page.js "$web"/page.css "$web"/sw.js)
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }

line() { printf '%-52s %14s %14s  %s\n' "$@"; }
line "figure" "page" "reference" "goal"
line "fps in headless chromium at 1920x1080" "${fig[fps]}" "" ">= 97"
line "CPU % of one core: browser processes / native game" "${fig[cpu]}" "$native_cpu" \
  "ratio $(awk -v a="${fig[cpu]}" -v b="$native_cpu" 'BEGIN { printf "%.1fx", (b > 0 ? a / b : 0) }')"
line "navigation to the start screen, ms" "${fig[start_screen_ms]}" "" "(median of 3)"
line "navigation to the first frame, ms" "${fig[first_frame_ms]}" "" "<= 1000 (start clicked at once)"
line "download (wasm + js + data + page), raw" "$(mb "$raw")" "" "<= 3 MB"
line "download, gzip -9" "$(mb "$gz")" "" "<= 1.5 MB"
[ -n "${fig[errors]:-}" ] && echo "console errors: ${fig[errors]}"
true
