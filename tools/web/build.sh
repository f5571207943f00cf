#!/usr/bin/env bash
# Builds the web page into build-web/ (index.html with its files beside it,
# and reveriscape-sim.js for Node): the SDL libraries from Debian's sources
# (cached, tools/deps/build_deps.sh), the build-time tools natively in
# build-web-host/, then the game with Emscripten.
#   tools/web/build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
host=${REVERISCAPE_WEB_HOST_BUILD:-build-web-host}
jobs=${REVERISCAPE_JOBS:-$(nproc)}

bash tools/install_deps.sh
prefix=$(bash tools/deps/build_deps.sh web | tail -1)
# emcc's optimiser needs Node's acorn, which only Debian's node finds by itself.
if ! node -e "require('acorn')" >/dev/null 2>&1; then export NODE_PATH=/usr/share/nodejs; fi

cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host" -j"$jobs" --target reveriscape_embed_tool reveriscape_synth \
  reveriscape_soundtool reveriscape_icongen

# A new sysroot (other versions, another recipe): pkg-config's answers that
# CMake keeps are for the old one.
if [ "$(cat "$out/.sysroot" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$out/CMakeCache.txt"
fi
# Only the sysroot's libraries, never the system's.
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
  emcmake cmake -S . -B "$out" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_FIND_ROOT_PATH=$prefix" \
  "-DREVERISCAPE_HOST_TOOLS=$PWD/$host/reveriscape_host_tools.cmake" >/dev/null
echo "$prefix" >"$out/.sysroot"
cmake --build "$out" -j"$jobs"
echo "built: $out/index.html"
