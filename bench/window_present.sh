#!/usr/bin/env bash
# The game's cost in a window, measured as a player runs it: under Xvfb (no
# GPU) with the openbox window manager, at 1920x1080 and 1280x800, the real
# game and the plain SDL program (bench/plain_present.c) one after the
# other in the same run; at 1280x800 (below twice the picture) also the
# nearest scaling the game drew with before sharp scaling, whose cost the
# sharp one is held to. CPU is utime+stime of the whole process (every
# thread, /proc/PID/stat) over a window of seconds; memory is VmHWM; frames
# per second come from the game's REVERISCAPE_FRAME_STATS lines.
#   bash bench/window_present.sh [BUILD_DIR] [SECONDS]     BUILD_DIR defaults to build-test
# WINDOW_PRESENT_SIZES="1280x800" measures at that size only.
set -euo pipefail
build=$(cd "${1:-build-test}" && pwd)
seconds=${2:-5}
warmup=3
game="$build/reveriscape"
plain="$build/bench/plain_present"
for tool in Xvfb openbox xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "window_present: $tool is needed" >&2; exit 1; }
done
[ -x "$game" ] && [ -x "$plain" ] || { echo "window_present: build $build first" >&2; exit 1; }

hz=$(getconf CLK_TCK)
work=$(mktemp -d)
# shellcheck source=tools/private_screen.sh
. "$(dirname "$0")/../tools/private_screen.sh"
trap 'screen_stop; rm -rf "$work"' EXIT
# The game reads and writes the player's settings file; these runs keep their own.
export XDG_CONFIG_HOME="$work/config"

ticks() { local f; read -r f <"/proc/$1/stat"; f=${f##*) }; set -- $f; echo $((${12} + ${13})); }
now_ns() { date +%s%N; }

# measure PID: CPU % of one core over $seconds after the warm-up, and VmHWM in MB.
measure() {
  local pid=$1 a b t0 t1
  sleep "$warmup"
  a=$(ticks "$pid"); t0=$(now_ns)
  sleep "$seconds"
  b=$(ticks "$pid"); t1=$(now_ns)
  cpu=$(awk -v d=$((b - a)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", d / hz * 1e11 / ns }')
  hwm=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status")
}

# The game's frames per second over its per-second lines after the warm-up
# (and after SKIP more seconds).
game_fps() {
  grep 'frames presented in' "$1" | tail -n +$((warmup + ${2:-0} + 1)) | head -n "$seconds" |
    awk '{ f += $2; ms += $6 } END { if (ms) printf "%.1f", f * 1000 / ms; else print "?" }'
}

# run_game LABEL [ENV...]: the game with its frame statistics; walks the
# hero (the view scrolls, every pixel changes) when LABEL ends in "walking";
# when it ends in "rebuilt", holds the rebuild key (F12) for about 1,000
# frames first and measures the game standing after that. The game's own
# arguments, if any, are in game_args.
rebuild_seconds=10
game_args=()
run_game() {
  local label=$1; shift
  local log="$work/game.log"
  (cd "$build" && exec env REVERISCAPE_FRAME_STATS=1 "$@" "$game" "${game_args[@]}" 2>"$log") &
  local pid=$! walker="" held=0
  if [[ $label == *walking ]]; then
    (sleep 1.5; xdotool keydown Right) &
    walker=$!
  elif [[ $label == *rebuilt ]]; then
    (sleep 1.5; xdotool keydown F12; sleep "$rebuild_seconds"; xdotool keyup F12) &
    walker=$!
    held=$((rebuild_seconds + 2))
    sleep "$held"
  fi
  measure "$pid"
  fps=$(game_fps "$log" "$held")
  path=$(sed -n 's/.*first frame presented at [0-9]* ns (\(.*\))/\1/p' "$log")
  if [ -n "$walker" ]; then wait "$walker" || true; xdotool keyup Right || true; fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

run_plain() {
  local log="$work/plain.log"
  "$plain" -s $((warmup + seconds + 1)) 2>"$log" &
  local pid=$!
  measure "$pid"
  wait "$pid" || true
  plain_fps=$(awk '/frames in/ { printf "%.1f", $2 * 1000 / $5 }' "$log")
}

startup_ms() {  # the first presented frame after exec, median of five
  local log="$work/start.log" times=() t0 t1 pid
  for _ in 1 2 3 4 5; do
    t0=$(now_ns)
    (cd "$build" && exec env REVERISCAPE_FRAME_STATS=1 "$game" 2>"$log") &
    pid=$!
    for _ in $(seq 100); do grep -q 'first frame' "$log" 2>/dev/null && break; sleep 0.05; done
    t1=$(sed -n 's/.*first frame presented at \([0-9]*\) ns.*/\1/p' "$log")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%d (%d-%d)", v[3], v[1], v[5] }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }
printf '%-44s %10s %16s %8s  %s\n' "figure" "game" "reference" "ratio" "goal"
line() { printf '%-44s %10s %16s %8s  %s\n' "$@"; }
declare -A scene_cpu
for size in ${WINDOW_PRESENT_SIZES:-1920x1080 1280x800}; do
  screen_start "$work" "$size"
  run_plain
  plain_cpu=$cpu plain_mem=$hwm
  line "$size plain program: CPU %, fps, MB" "" "$cpu $plain_fps $hwm" "" ""
  for scene in standing walking; do
    run_game "$scene"
    line "$size $scene: CPU % ($path)" "$cpu" "$plain_cpu" "$(ratio "$plain_cpu" "$cpu")" \
      "<= 30 %, >= 4x less"
    line "$size $scene: fps" "$fps" "$plain_fps" "" ">= 97"
    line "$size $scene: peak MB" "$hwm" "$plain_mem" "$(ratio "$plain_mem" "$hwm")" "<= 64"
    if [ "$scene" = standing ]; then standing_cpu=$cpu; fi
    scene_cpu[$scene]=$cpu
  done
  if [ "$size" = 1280x800 ]; then
    for scene in standing walking; do
      game_args=(--scaling nearest)
      run_game "$scene"
      game_args=()
      line "  $scene, sharp against nearest: CPU %" "${scene_cpu[$scene]}" "$cpu" \
        "$(ratio "${scene_cpu[$scene]}" "$cpu")" "<= 1.5x (nearest: fps $fps)"
    done
  fi
  if [ "$size" = 1920x1080 ]; then
    run_game rebuilt
    line "  standing after about 1,000 rebuilds: CPU %" "$cpu" "$standing_cpu" \
      "$(ratio "$cpu" "$standing_cpu")" "(fps $fps, $hwm MB; reference: standing at the start)"
    run_game standing SDL_RENDER_DRIVER=software
    line "$size SDL_RENDER_DRIVER=software: fps" "$fps" "" "" ">= 97 ($path, CPU $cpu %)"
    run_game standing SDL_RENDER_DRIVER=software REVERISCAPE_PRESENT=renderer
    line "  SDL's own software renderer: fps" "$fps" "" "" "(CPU $cpu %, $hwm MB)"
    run_game standing REVERISCAPE_PRESENT=renderer
    line "  the renderer path ($path): CPU %" "$cpu" "$plain_cpu" "$(ratio "$plain_cpu" "$cpu")" \
      "(fps $fps, $hwm MB)"
    line "$size start-up to first frame, ms" "$(startup_ms)" "" "" "<= 150 (median, range of 5)"
  fi
  screen_stop
done
