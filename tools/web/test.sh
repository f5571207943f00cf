#!/usr/bin/env bash
# The web build's tests: builds build-web/ (libraries cached), replays every
# golden run with the WebAssembly driver under Node (the native lines, bit
# for bit), then the page's tests in Debian's headless chromium.
#   tools/web/test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
host=${REVERISCAPE_WEB_HOST_BUILD:-build-web-host}

missing=()
for p in chromium nodejs npm python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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
  if node "$out/reveriscape-sim.js" "$scn" | cmp -s - "$want"; then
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
