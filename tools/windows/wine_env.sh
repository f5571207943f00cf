# Sourced: Wine for the Windows build's checks and figures. A private
# Xvfb (-displayfd, checked alive) with openbox, and a private WINEPREFIX,
# both made once and gone at the end; nothing of the user's own Wine is used.
#   wine_start DIR     makes both under DIR; sets DISPLAY, WINEPREFIX, WINE
#   wine_stop          ends the prefix's wineserver, the manager and the X server
wine_launcher() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
  elif command -v wine64 >/dev/null; then command -v wine64
  else command -v wine
  fi
}

wine_xvfb="" wine_wm=""
wine_start() {
  local dir=$1
  WINE=$(wine_launcher)
  [ -n "$WINE" ] || { echo "wine: Debian's wine64 is needed (apt-get install wine64)" >&2; return 1; }
  exec {wine_fd}<>"$dir/displayfd"
  Xvfb -displayfd "$wine_fd" -screen 0 1280x800x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  wine_xvfb=$!
  local n
  for n in $(seq 100); do
    [ -s "$dir/displayfd" ] && break
    kill -0 "$wine_xvfb" 2>/dev/null || { cat "$dir/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -1 "$dir/displayfd" | tr -d '[:space:]')"
  xdpyinfo >/dev/null 2>&1 || { echo "wine: the private X server does not answer" >&2; return 1; }
  openbox --sm-disable >"$dir/wm.log" 2>&1 &
  wine_wm=$!
  for n in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1
  done
  # The manager announces itself before it maps windows: a window shown in
  # that moment would never be mapped.
  sleep 1
  export WINEPREFIX="$dir/prefix" WINEARCH=win64 WINEDEBUG=-all
  # The wineserver makes its socket folder under TMPDIR and leaves it there:
  # under DIR it goes with the rest.
  mkdir -p "$dir/tmp"
  export TMPDIR="$dir/tmp"
  # No Mono or Gecko to offer: the game needs neither, and their installer
  # would wait for a click.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset WINEPATH
  "$WINE" wineboot --init >/dev/null 2>&1
  "$WINE" cmd /c exit 0 >/dev/null 2>&1  # the prefix is ready once a program runs in it
}

wine_stop() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    local server
    server=$(dirname "$WINE")/wineserver
    [ -x "$server" ] || server=$(command -v wineserver64 || command -v wineserver || true)
    [ -n "$server" ] && "$server" -k >/dev/null 2>&1
    [ -n "$server" ] && "$server" -w >/dev/null 2>&1
  fi
  [ -n "$wine_wm" ] && kill "$wine_wm" 2>/dev/null && wait "$wine_wm" 2>/dev/null
  [ -n "$wine_xvfb" ] && kill "$wine_xvfb" 2>/dev/null && wait "$wine_xvfb" 2>/dev/null
  wine_wm="" wine_xvfb=""
  true
}
