#!/usr/bin/env bash
# The web build's tests: builds build-web/ (libraries cached), replays every
# golden run with the WebAssembly driver under Node (the native lines, bit
# for bit), then the page's tests in Debian's headless chromium.
#   tools/web/test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
host=${REVERISCAPE_WEB_HOST_BUILD:-build-web-host}

# Commands, not packages: a node from elsewhere brings its own npm.
missing=()
for c in chromium:chromium node:nodejs npm:npm python3:python3; do
  command -v "${c%%:*}" >/dev/null || missing+=("${c#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

bash tools/web/build.sh "$out"
# The native driver the page's pictures and final lines are compared with.
cmake --build "$host" --target reveriscape-sim

echo "web: golden runs under Node"
failed=0
for scn in tests/golden/*.scn; do
  want=${scn%.scn}.jsonl
  # From the build folder, where sound.dxg is, as the native golden tests run.
  if (cd "$out" && node reveriscape-sim.js "$OLDPWD/$scn") | cmp -s - "$want"; then
    echo "ok    $(basename "$scn")"
  else
    echo "FAIL  $(basename "$scn"): the WebAssembly driver's lines differ from $want"
    failed=1
  fi
done

echo "web: the page in headless chromium"
(cd tools/web/browser && npm ci --no-audit --no-fund --silent)
node tools/web/browser/page_test.js "$out" "$host/reveriscape-sim" || failed=1
exit $failed
