#!/usr/bin/env bash
# Builds the game (release) and starts it in its build directory, where the
# build writes "sound.dxg" beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target reveriscape
cd build-release && exec ./reveriscape
