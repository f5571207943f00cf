#!/usr/bin/env bash
# Packs the Windows build into the zip a player unpacks and runs:
#   reveriscape-<version>-win64/ reveriscape.exe, the DLLs it loads,
#   sound.dxg, README.txt, LICENSE.txt and licenses/ of the libraries
#   inside them.
# The DLLs are found by following the exe's imports through the sysroot's
# bin/; an import that is neither there nor a part of Windows stops the
# packing (a player would meet it as "SDL2.dll was not found").
#   bash tools/windows/package.sh BUILD_DIR SYSROOT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
sysroot=$(cd "$2" && pwd)
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="reveriscape-$version-win64"

# What every Windows since 7 has in System32 (and Wine provides).
system_dll() {
  case "${1,,}" in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | \
    oleaut32.dll | imm32.dll | winmm.dll | version.dll | setupapi.dll | msvcrt.dll | \
    ws2_32.dll | comdlg32.dll | winspool.drv | cfgmgr32.dll | dinput8.dll | uuid.dll | \
    api-ms-win-*) return 0 ;;
  esac
  return 1
}
imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# The DLLs the exe needs, breadth first.
needed=() missing=()
queue=("$build/reveriscape.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}; queue=("${queue[@]:1}")
  while read -r dll; do
    system_dll "$dll" && continue
    [[ " ${needed[*]} " == *" $dll "* ]] && continue
    if [ -f "$sysroot/bin/$dll" ]; then
      needed+=("$dll"); queue+=("$sysroot/bin/$dll")
    else
      missing+=("$dll (for $(basename "$file"))")
    fi
  done < <(imports "$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: no DLL to ship for: ${missing[*]}" >&2
  exit 1
fi

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/$name/licenses"
dir="$stage/$name"
"$strip" -o "$dir/reveriscape.exe" "$build/reveriscape.exe"
for dll in "${needed[@]}"; do "$strip" -o "$dir/$dll" "$sysroot/bin/$dll"; done
cp "$build/sound.dxg" "$dir/"
# Licences, named for their library, as text that Windows opens: the SDL
# libraries install theirs; those built inside the DLLs, and the font built
# into the game, come with Debian's record of their source package, which
# this machine has from the same sources (the native build's packages).
licence() { sed 's/$/\r/' "$1" >"$dir/licenses/$2"; }
for f in "$sysroot"/share/licenses/*/*; do
  [ -f "$f" ] && licence "$f" "$(basename "$(dirname "$f")")-$(basename "$f")"
done
for pair in freetype:libfreetype6 harfbuzz:libharfbuzz0b libpng:libpng16-16 zlib:zlib1g \
  dejavu-fonts:fonts-dejavu-core; do
  f=/usr/share/doc/${pair#*:}/copyright
  [ -f "$f" ] || { echo "package: $f is missing (Debian's ${pair#*:})" >&2; exit 1; }
  licence "$f" "${pair%%:*}-copyright.txt"
done
sed "s/@VERSION@/$version/g; s/@DLLS@/${needed[*]}/g" "$root/6_hosts/windows/README.txt.in" |
  sed 's/$/\r/' >"$dir/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$dir/LICENSE.txt"
zip="$build/$name.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip: $(du -k "$zip" | cut -f1) KiB (${needed[*]})"
