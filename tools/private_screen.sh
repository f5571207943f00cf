# shellcheck shell=bash
# Sourced: an X screen of our own for the tests and the benches, never the
# player's desktop. Xvfb picks a free display itself (-displayfd) and is
# checked alive; it ends with the script even if that is killed. openbox
# runs on it, as on a player's desktop. Their logs go into DIR.
#   screen_start DIR WxH   sets DISPLAY, screen_xvfb and screen_wm
#   screen_stop            ends both
screen_xvfb="" screen_wm=""
screen_start() {
  local dir=$1 size=$2 fd number tied=()
  setpriv --help 2>/dev/null | grep -q pdeathsig && tied=(setpriv --pdeathsig TERM)
  : >"$dir/displayfd"
  exec {fd}<>"$dir/displayfd"
  "${tied[@]}" Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  screen_xvfb=$!
  exec {fd}>&-
  for _ in $(seq 200); do
    [ -s "$dir/displayfd" ] && break
    kill -0 "$screen_xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if ! [ -s "$dir/displayfd" ] || ! kill -0 "$screen_xvfb" 2>/dev/null; then
    echo "private screen: Xvfb did not start:" >&2
    tail -n 20 "$dir/xvfb.log" >&2
    return 1
  fi
  number=$(head -1 "$dir/displayfd" | tr -d '[:space:]')
  export DISPLAY=":$number"
  xdpyinfo >/dev/null 2>&1 || { echo "private screen: $DISPLAY does not answer" >&2; return 1; }
  "${tied[@]}" openbox --sm-disable >"$dir/wm.log" 2>&1 &
  screen_wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    kill -0 "$screen_wm" 2>/dev/null || { echo "private screen: openbox ended" >&2; return 1; }
    sleep 0.1
  done
  # The manager announces itself before it maps windows: a window shown in
  # that moment would never be mapped.
  sleep 1
}

screen_stop() {
  [ -n "$screen_wm" ] && kill "$screen_wm" 2>/dev/null && wait "$screen_wm" 2>/dev/null
  [ -n "$screen_xvfb" ] && kill "$screen_xvfb" 2>/dev/null && wait "$screen_xvfb" 2>/dev/null
  screen_wm="" screen_xvfb=""
  true
}
