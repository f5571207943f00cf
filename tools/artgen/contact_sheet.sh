#!/bin/sh
# Builds docs/contact_sheet.png from assets/pictures: every picture of the
# catalogue at twice its size, labelled with its name, on a grey ground so
# the colour keys show. Needs ImageMagick's montage.
set -e
cd "$(dirname "$0")/../.."
dir=assets/pictures
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in unit0 unit1 unit2 unitbl bg castle faceWall Rwall LWall side flag weapon compas scr; do
  [ -f "$dir/$name.png" ] || continue
  scale=200%
  [ "$name" = scr ] && scale=60%
  convert "$dir/$name.png" -scale "$scale" "$tmp/$name.png"
  set -- "$@" -label "$name" "$tmp/$name.png"
done
montage "$@" -tile 4x -geometry +10+10 -background '#808080' -fill white -pointsize 20 \
  -depth 8 docs/contact_sheet.png
echo "wrote docs/contact_sheet.png"
