#!/usr/bin/env bash
# The game in a web page: builds build-web/ and serves it on a printed URL.
#   bash tools/web.sh             build, then serve until Ctrl+C
#   bash tools/web.sh --no-serve  only build
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web/build.sh build-web
[ "${1:-}" = "--no-serve" ] && exit 0
echo "Open the URL below in a browser (Ctrl+C stops the server):"
exec python3 tools/web/serve build-web
