#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need,
# only those missing. Uses sudo when not run as root.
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
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
