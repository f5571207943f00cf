#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need,
# only those missing. Uses sudo when not run as root; with neither, names
# the missing packages and how to install them. apt's and dpkg's own
# output goes into a log file: one line here per step, and the log's end
# when a step fails.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb openbox xdotool wmctrl imagemagick x11-utils x11-xkb-utils
    desktop-file-utils appstream file)
  # The fuzz targets (tools/fuzz.sh): clang with its libFuzzer runtime.
  packages+=(clang libclang-rt-14-dev)
  # The layout check (tools/check_format.sh).
  packages+=(clang-format)
  # The Windows build's checks (tools/windows/test.sh): Wine, and unzip for
  # the zip a player gets.
  packages+=(wine64 unzip)
  # The Windows checks' picture comparison (tools/windows/differ_565.py).
  packages+=(python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root (there is no sudo here), then run this again:" >&2
    echo "  su -c 'apt-get update && apt-get install ${missing[*]}'" >&2
    exit 1
  fi
  as_root=(sudo)
  # A password is asked for now, before the output goes into the log.
  sudo -v
fi
log=$(mktemp "${TMPDIR:-/tmp}/reveriscape-install.XXXXXX")
step() {  # step WHAT COMMAND...
  echo "$1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "That failed; the end of its log ($log):" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}
step "Updating the package lists (apt-get update)" "${as_root[@]}" apt-get update
step "Installing ${missing[*]}" \
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
rm -f "$log"
