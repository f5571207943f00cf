#!/usr/bin/env bash
# Checks that every C and C++ file of the tree is laid out as .clang-format
# says; names each file that is not. `clang-format -i FILE...` mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path './build*' -prune -o -path ./.git -prune -o \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/dev/null; then
  echo "Not laid out as .clang-format says (mend with clang-format -i):" >&2
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
  done
  exit 1
fi
echo "Layout: ${#files[@]} files as .clang-format says"
