#!/usr/bin/env bash
# The game's cost in a window, measured as a player runs it: under Xvfb (no
# GPU) with the openbox window manager, at 1920x1080 and 1280x800, beside
# two references in the same run:
#   the anchor (bench/anchor_present.c): the cheapest present without a
#     GPU, a picture that changes everywhere every frame scaled 2 x by hand
#     into the window's own surface; the game walking (the view scrolls, so
#     every pixel changes too) is held to it;
#   the plain SDL program (bench/plain_present.c): a streaming texture on
#     SDL's default renderer, the way most programs would do it.
# At 1280x800 (below twice the picture) the game's default sharp scaling is
# also run against --scaling nearest.
#
# Every figure is measured RUNS times, the programs taking turns, and
# printed as the median with the spread (lowest-highest); a ratio is taken
# within each run and its median and spread printed. CPU is utime+stime of
# the whole process (every thread, /proc/PID/stat) in % of one core over
# SECONDS after a warm-up; memory is VmHWM; start-up is exec to the first
# presented frame, the median of five starts in each run; frames per second
# come from the game's REVERISCAPE_FRAME_STATS lines.
#
# Pinning, the same every time: the programs measured run on the cores in
# WINDOW_PRESENT_CPUS (default 10-13: four cores, which the plain program's
# llvmpipe also spreads its threads over), Xvfb and openbox on those in
# WINDOW_PRESENT_SERVER_CPUS (default 14). How busy the cores were is
# printed first: on a shared machine pick quiet ones.
#   bash bench/window_present.sh [BUILD_DIR] [SECONDS]     BUILD_DIR defaults to build-test
# WINDOW_PRESENT_SIZES="1280x800" measures at that size only; WINDOW_PRESENT_RUNS
# (default 3) sets the runs; WINDOW_PRESENT_FULL=0 leaves out the figures
# besides the anchor, the plain program and the start-up.
set -euo pipefail
build=$(cd "${1:-build-test}" && pwd)
seconds=${2:-5}
runs=${WINDOW_PRESENT_RUNS:-3}
cpus=${WINDOW_PRESENT_CPUS:-10-13}
server_cpus=${WINDOW_PRESENT_SERVER_CPUS:-14}
full=${WINDOW_PRESENT_FULL:-1}
warmup=3
game="$build/reveriscape"
plain="$build/bench/plain_present"
anchor="$build/bench/anchor_present"
for tool in Xvfb openbox xdotool xdpyinfo xprop taskset; do
  command -v "$tool" >/dev/null || { echo "window_present: $tool is needed" >&2; exit 1; }
done
[ -x "$game" ] && [ -x "$plain" ] && [ -x "$anchor" ] ||
  { echo "window_present: build $build first" >&2; exit 1; }

hz=$(getconf CLK_TCK)
work=$(mktemp -d)
# shellcheck source=tools/private_screen.sh
. "$(dirname "$0")/../tools/private_screen.sh"
game_pid="" walker=""
stop_all() {
  [ -n "$walker" ] && kill "$walker" 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  screen_stop
  rm -rf "$work"
}
trap stop_all EXIT
# The game reads and writes the player's settings file; these runs keep their own.
export XDG_CONFIG_HOME="$work/config"
fail() { echo "window_present: $*" >&2; exit 1; }

ticks() { local f; { read -r f <"/proc/$1/stat"; } 2>/dev/null || return 1; f=${f##*) }; set -- $f; echo $((${12} + ${13})); }
now_ns() { date +%s%N; }

# The busy share of each core of a list over a second, from /proc/stat.
cores_busy() {
  local list=() a b
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then
      for c in $(seq "${part%-*}" "${part#*-}"); do list+=("$c"); done
    else
      list+=("$part")
    fi
  done
  a=$(grep '^cpu[0-9]' /proc/stat); sleep 1; b=$(grep '^cpu[0-9]' /proc/stat)
  for c in "${list[@]}"; do
    paste <(echo "$a" | grep "^cpu$c ") <(echo "$b" | grep "^cpu$c ") |
      awk '{ n = NF / 2; for (i = 2; i <= n; ++i) { t += $(i + n) - $i }
             idle = $(5 + n) + $(6 + n) - $5 - $6; printf "%s %.0f%%  ", $1, 100 * (1 - idle / t) }'
  done
}

# measure PID LOG: CPU % of one core over $seconds after the warm-up, and
# VmHWM in MB; an error when the program ended before or during it.
measure() {
  local pid=$1 log=$2 a b t0 t1
  sleep "$warmup"
  a=$(ticks "$pid") || fail "$(basename "$log" .log) ended early: $(tail -n 3 "$log")"
  t0=$(now_ns)
  sleep "$seconds"
  b=$(ticks "$pid") || fail "$(basename "$log" .log) ended early: $(tail -n 3 "$log")"
  t1=$(now_ns)
  cpu=$(awk -v d=$((b - a)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", d / hz * 1e11 / ns }')
  hwm=$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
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
  local log="$work/game.log" held=0
  (cd "$build" && exec taskset -c "$cpus" env REVERISCAPE_FRAME_STATS=1 "$@" "$game" \
    "${game_args[@]}" 2>"$log") &
  game_pid=$!
  if [[ $label == *walking ]]; then
    (sleep 1.5; xdotool keydown Right) &
    walker=$!
  elif [[ $label == *rebuilt ]]; then
    (sleep 1.5; xdotool keydown F12; sleep "$rebuild_seconds"; xdotool keyup F12) &
    walker=$!
    held=$((rebuild_seconds + 2))
    sleep "$held"
  fi
  measure "$game_pid" "$log"
  grep -q 'first frame presented' "$log" || fail "the game ($label) presented no frame: $(tail -n 3 "$log")"
  fps=$(game_fps "$log" "$held")
  path=$(sed -n 's/.*first frame presented at [0-9]* ns (\(.*\))/\1/p' "$log")
  if [ -n "$walker" ]; then wait "$walker" || true; walker=""; xdotool keyup Right F12 || true; fi
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# run_ref PROGRAM: a reference program, pinned as the game is.
run_ref() {
  local name log pid
  name=$(basename "$1"); log="$work/$name.log"
  taskset -c "$cpus" "$1" -s $((warmup + seconds + 1)) 2>"$log" &
  pid=$!
  measure "$pid" "$log"
  wait "$pid" || fail "$name failed: $(tail -n 3 "$log")"
  fps=$(awk '/frames in/ { printf "%.1f", $2 * 1000 / $5 }' "$log")
  [ -n "$fps" ] || fail "$name printed no frame rate: $(tail -n 3 "$log")"
}

# start_ms PROGRAM [ARGS...]: exec to the first presented frame, the median
# of five starts; an error, never a number, when no frame came.
start_ms() {
  local log="$work/start.log" times=() t0 t1 pid
  for _ in 1 2 3 4 5; do
    : >"$log"
    t0=$(now_ns)
    (cd "$build" && exec taskset -c "$cpus" env REVERISCAPE_FRAME_STATS=1 "$@" 2>"$log") &
    pid=$!
    for _ in $(seq 200); do
      grep -q 'first frame presented' "$log" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    t1=$(sed -n 's/.*first frame presented at \([0-9]*\) ns.*/\1/p' "$log")
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    [ -n "$t1" ] || fail "$(basename "$1") presented no frame within 4 s: $(tail -n 3 "$log")"
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Figures gather one value a run; printed as the median (lowest-highest).
declare -A values
keep() { values[$1]+="$2 "; }
spread() {  # spread KEY [DIGITS]
  echo "${values[$1]:-}" | tr ' ' '\n' | grep . | sort -g | awk -v d="${2:-1}" '
    { v[NR] = $1 } END { if (!NR) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (NR == 1) printf "%.*f", d, m; else printf "%.*f (%.*f-%.*f)", d, m, d, v[1], d, v[NR] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print 0 }'; }

printf 'Programs on cores %s, Xvfb and openbox on %s; %s runs of %s s each.\n' \
  "$cpus" "$server_cpus" "$runs" "$seconds"
printf 'How busy those cores were just before: %s\n' "$(cores_busy "$cpus,$server_cpus")"
line() { printf '%-46s %-22s %-24s %-22s %s\n' "$@"; }
line "figure" "game" "reference" "ratio" "goal"
for size in ${WINDOW_PRESENT_SIZES:-1920x1080 1280x800}; do
  screen_start "$work" "$size" || fail "no private X screen at $size"
  taskset -pc "$server_cpus" "$screen_xvfb" >/dev/null
  taskset -pc "$server_cpus" "$screen_wm" >/dev/null
  values=()
  for _ in $(seq "$runs"); do
    run_ref "$anchor"; keep anchor_cpu "$cpu"; keep anchor_mb "$hwm"; keep anchor_fps "$fps"
    anchor_cpu=$cpu anchor_mb=$hwm
    run_ref "$plain"; keep plain_cpu "$cpu"; keep plain_mb "$hwm"; keep plain_fps "$fps"
    plain_cpu=$cpu
    for scene in standing walking; do
      run_game "$scene"
      keep "${scene}_cpu" "$cpu"; keep "${scene}_fps" "$fps"; keep "${scene}_mb" "$hwm"
      keep "${scene}_anchor" "$(ratio "$cpu" "$anchor_cpu")"
      keep "${scene}_plain" "$(ratio "$plain_cpu" "$cpu")"
      keep "${scene}_mb_anchor" "$(ratio "$hwm" "$anchor_mb")"
      scene_path=$path
    done
    game_start=$(start_ms "$game"); anchor_start=$(start_ms "$anchor" -s 10)
    keep game_start "$game_start"; keep anchor_start "$anchor_start"
    keep start_ratio "$(ratio "$game_start" "$anchor_start")"
    [ "$full" = 1 ] || continue
    if [ "$size" = 1280x800 ]; then
      for scene in standing walking; do
        game_args=(--scaling nearest)
        run_game "$scene"
        game_args=()
        keep "nearest_${scene}_cpu" "$cpu"
        keep "nearest_${scene}_anchor" "$(ratio "$cpu" "$anchor_cpu")"
        keep "nearest_${scene}_ratio" "$(ratio "$(echo "${values[${scene}_cpu]}" | awk '{ print $NF }')" "$cpu")"
      done
    fi
    if [ "$size" = 1920x1080 ]; then
      run_game rebuilt
      keep rebuilt_cpu "$cpu"; keep rebuilt_mb "$hwm"
      keep rebuilt_ratio "$(ratio "$cpu" "$(echo "${values[standing_cpu]}" | awk '{ print $NF }')")"
      run_game standing SDL_RENDER_DRIVER=software
      keep software_fps "$fps"; keep software_cpu "$cpu"
      run_game standing SDL_RENDER_DRIVER=software REVERISCAPE_PRESENT=renderer
      keep sdl_software_fps "$fps"; keep sdl_software_cpu "$cpu"
      run_game standing REVERISCAPE_PRESENT=renderer
      keep renderer_cpu "$cpu"; keep renderer_plain "$(ratio "$plain_cpu" "$cpu")"
      renderer_path=$path
    fi
  done
  screen_stop
  line "$size anchor: CPU %, fps, MB" "" "$(spread anchor_cpu) $(spread anchor_fps) $(spread anchor_mb)" "" ""
  line "$size plain program: CPU %, fps, MB" "" "$(spread plain_cpu) $(spread plain_fps) $(spread plain_mb)" "" ""
  for scene in walking standing; do
    line "$size $scene: CPU % ($scene_path)" "$(spread "${scene}_cpu")" "anchor $(spread anchor_cpu)" \
      "$(spread "${scene}_anchor" 2) x" "walking <= 1.0 x the anchor"
    line "  against the plain program" "" "$(spread plain_cpu)" "$(spread "${scene}_plain" 1) x less" ""
    line "  fps" "$(spread "${scene}_fps")" "" "" ">= 97"
  done
  line "  peak memory, MB (standing)" "$(spread standing_mb)" "anchor $(spread anchor_mb)" \
    "$(spread standing_mb_anchor 2) x" "<= 1.25 x"
  line "  start-up to the first frame, ms" "$(spread game_start 0)" "anchor $(spread anchor_start 0)" \
    "$(spread start_ratio 2) x" "<= 1.1 x (each the median of 5)"
  [ "$full" = 1 ] || continue
  if [ "$size" = 1280x800 ]; then
    for scene in standing walking; do
      line "  $scene, sharp against nearest: CPU %" "$(spread "${scene}_cpu")" \
        "nearest $(spread "nearest_${scene}_cpu")" "$(spread "nearest_${scene}_ratio" 2) x" "<= 1.5 x"
      line "  $scene with --scaling nearest: CPU %" "$(spread "nearest_${scene}_cpu")" \
        "anchor $(spread anchor_cpu)" "$(spread "nearest_${scene}_anchor" 2) x" ""
    done
  fi
  if [ "$size" = 1920x1080 ]; then
    line "  standing after about 1,000 rebuilds: CPU %" "$(spread rebuilt_cpu)" \
      "standing $(spread standing_cpu)" "$(spread rebuilt_ratio 2) x" "($(spread rebuilt_mb) MB)"
    line "  SDL_RENDER_DRIVER=software: fps" "$(spread software_fps)" "" "" \
      ">= 97 (CPU $(spread software_cpu) %)"
    line "  SDL's own software renderer: fps" "$(spread sdl_software_fps)" "" "" \
      "(CPU $(spread sdl_software_cpu) %)"
    line "  the renderer path ($renderer_path): CPU %" "$(spread renderer_cpu)" "$(spread plain_cpu)" \
      "$(spread renderer_plain 1) x less" ""
  fi
done
