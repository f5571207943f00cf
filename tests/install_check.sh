#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and checks what a desktop
# needs of it: every file in its place, a desktop entry that starts the game
# beside its "sound.dxg", and both desktop validators content.
#   tests/install_check.sh BUILD_DIR
set -euo pipefail
build=$1
id=io.github.reveriscape.Reveriscape
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (bash tools/install_deps.sh --tests)"; exit 1; }
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/reveriscape-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect_file() { [ -f "$prefix/$1" ] || { echo "FAIL: $1 not installed"; fail=1; }; }
expect_file bin/reveriscape
expect_file share/reveriscape/sound.dxg
expect_file share/applications/$id.desktop
expect_file share/metainfo/$id.metainfo.xml
expect_file share/man/man6/reveriscape.6
for size in 16 24 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/$id.png
  expect_file "$icon"
  [ -f "$prefix/$icon" ] && ! file "$prefix/$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" &&
    { echo "FAIL: $icon is not a $size x $size RGBA picture"; fail=1; }
done
[ "$fail" = 0 ] || exit 1

entry=$prefix/share/applications/$id.desktop
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "$prefix/bin/reveriscape" ] || { echo "FAIL: Exec=$(value Exec)"; fail=1; }
[ -f "$(value Path)/sound.dxg" ] || { echo "FAIL: Path=$(value Path) has no sound.dxg"; fail=1; }
[ "$(value Icon)" = "$id" ] || { echo "FAIL: Icon=$(value Icon)"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || { echo "FAIL: the metainfo does not launch $id.desktop"; fail=1; }
"$prefix/bin/reveriscape" --version >/dev/null || { echo "FAIL: the installed game does not run"; fail=1; }

# The manual names every option --help lists, and reads without a warning.
manual=$prefix/share/man/man6/reveriscape.6
for option in $("$prefix/bin/reveriscape" --help | grep -o -- '^  --[a-z]*'); do
  grep -q -- "^\.BI\? \\\\-\\\\-${option#--}\b" "$manual" || { echo "FAIL: the manual does not list $option"; fail=1; }
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: the manual: $warnings"; fail=1; }
fi

desktop-file-validate "$entry" || { echo "FAIL: desktop-file-validate"; fail=1; }
# --no-net: the screenshot and home page are not fetched.
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  { echo "FAIL: appstreamcli validate"; fail=1; }
exit "$fail"
