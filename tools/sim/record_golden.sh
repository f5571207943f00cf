#!/usr/bin/env bash
# Re-records the expected output of every golden run (tests/golden/*.jsonl)
# from the built driver. Run it after a change that is meant to change the
# game's behaviour, look at the diff, and commit the new files with it.
#   tools/sim/record_golden.sh [BUILD_DIR] [NAME...]
# BUILD_DIR defaults to build-test/ (the test build); NAMEs (without .scn) limit it to those runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build-test}"
[ $# -gt 0 ] && shift
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cmake --build "$build" --target reveriscape-sim >/dev/null
sim="$build/reveriscape-sim"

golden="$root/tests/golden"
if [ $# -gt 0 ]; then
  scenarios=()
  for name in "$@"; do scenarios+=("$golden/$name.scn"); done
else
  scenarios=("$golden"/*.scn)
fi

# The same scratch folder the test uses, so "sound.dxg" is looked for in
# the same (empty) place.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for scn in "${scenarios[@]}"; do
  out="${scn%.scn}.jsonl"
  (cd "$scratch" && "$sim" "$scn" -o "$out" 2>"$scratch/err.txt") || {
    echo "record_golden: $(basename "$scn") failed:" >&2
    cat "$scratch/err.txt" >&2
    exit 1
  }
  echo "$(basename "$out"): $(wc -l <"$out") lines"
done
