#!/usr/bin/env bash
# Shows how the golden runs in tests/golden differ from a saved copy in every
# field but Hash, line by line: after a change to the pictures only, which
# changes what the player sees and nothing of the play, it prints nothing
# and exits 0. Save the copy before re-recording:
#   cp tests/golden/*.jsonl /tmp/old/ && tools/sim/record_golden.sh build
#   tools/sim/diff_golden_fields.sh /tmp/old
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
old="${1:?usage: diff_golden_fields.sh OLD_DIR [NEW_DIR]}"
new="${2:-$root/tests/golden}"
status=0
for before in "$old"/*.jsonl; do
  after="$new/$(basename "$before")"
  if [ ! -f "$after" ]; then
    echo "$(basename "$before"): missing from $new"
    status=1
    continue
  fi
  without_hash() { sed -E 's/,?"Hash":"[0-9a-f]{16}"//' "$1"; }
  diff --label "$before" --label "$after" <(without_hash "$before") <(without_hash "$after") ||
    status=1
done
exit $status
