#!/usr/bin/env bash
# Builds the game (release) and starts it. The game opens "sound.dxg" from
# its working directory, which the build writes next to the binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target reveriscape
cd build-release && exec ./reveriscape
