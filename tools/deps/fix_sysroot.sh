#!/usr/bin/env bash
# fix_sysroot.sh TARGET STAGE: makes a sysroot just installed into STAGE
# movable, before build_deps.sh renames it into the cache: no file keeps an
# absolute path; each one finds the sysroot from where it lies.
set -euo pipefail
target=$1 stage=$2

# pkg-config: ${pcfiledir} is the folder the .pc file is in.
for pc in "$stage"/lib/pkgconfig/*.pc; do
  sed -i -e "s|$stage|\${prefix}|g" -e "s|^prefix=.*|prefix=\${pcfiledir}/../..|" "$pc"
  if [ "$target" = web ]; then
    # Only static libraries here, so what a library needs privately every
    # consumer needs too: plain `pkg-config --libs` must list it all.
    awk '
      /^Libs\.private:/ { sub(/^Libs\.private:/, ""); lp = lp " " $0; next }
      /^Requires\.private:/ { sub(/^Requires\.private:/, ""); rp = rp " " $0; next }
      { line[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          l = line[i]
          if (l ~ /^Libs:/) l = l lp
          if (l ~ /^Requires:/) {
            if (rp != "") l = (l ~ /^Requires:[ \t]*$/) ? "Requires:" rp : l "," rp
            hadreq = 1
          }
          print l
        }
        if (!hadreq && rp != "") print "Requires:" rp
      }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  fi
done

# CMake package files: relative to the folder the file is in.
find "$stage" -name '*.cmake' -print0 | while IFS= read -r -d '' f; do
  grep -qF "$stage" "$f" || continue
  rel=$(realpath --relative-to="$(dirname "$f")" "$stage")
  sed -i "s|$stage|\${CMAKE_CURRENT_LIST_DIR}/$rel|g" "$f"
done

# *-config scripts in bin/: relative to the script.
for f in "$stage"/bin/*; do
  [ -f "$f" ] && grep -qIF "$stage" "$f" || continue
  sed -i "s|$stage|\$(cd \"\$(dirname \"\$0\")/..\" \\&\\& pwd)|g" "$f"
done

# Nothing we do not need in a sysroot.
rm -rf "$stage/share/man" "$stage/share/doc"

if grep -rlI -F "$stage" "$stage"; then
  echo "fix_sysroot: absolute paths are left in the files above" >&2
  exit 1
fi
