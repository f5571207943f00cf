#!/usr/bin/env bash
# The game for Windows, cross-built on Debian with mingw-w64, into
# build-windows/: reveriscape.exe and reveriscape-sim.exe with the DLLs
# beside them, and reveriscape-<version>-win64.zip for players.
#   bash tools/windows.sh
# The SDL libraries come from Debian's source packages, built once into a
# cache (tools/deps/build_deps.sh windows); the steps that run programs at
# build time (embedding, art, sound, icon) run those of a native build of
# the same tree, in build-windows/host-tools/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-windows
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
bash tools/install_deps.sh
sysroot=$(bash tools/deps/build_deps.sh windows | tail -1)

cmake -S . -B "$out/host-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/host-tools" -j"$jobs" --target reveriscape_embed_tool reveriscape_synth \
  reveriscape_soundtool reveriscape_icongen reveriscape_icopack
# -O2 as the Linux builds (GCC 12 at -O3 warns falsely about string copies).
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake \
  -DREVERISCAPE_DEPS_PREFIX="$sysroot" \
  -DREVERISCAPE_HOST_TOOLS="$PWD/$out/host-tools/reveriscape_host_tools.cmake" >/dev/null
cmake --build "$out" -j"$jobs"
# The DLLs beside the two programs, so both run from the build folder too.
cp "$sysroot"/bin/*.dll "$out/"
bash tools/windows/package.sh "$out" "$sysroot"
