#!/bin/sh
# Builds docs/contact_sheet.png from assets/pictures: every picture of the
# catalogue at twice its size (the title at 60%) with its name right under
# it, on a grey ground so the colour keys show. Each picture and its name
# make one tile, and the tiles are laid out in rows of like pictures, so a
# name always sits under its own picture. The same pictures give the same
# file (no time stamps). Needs ImageMagick's convert.
set -e
cd "$(dirname "$0")/../.."
dir=assets/pictures
out=docs/contact_sheet.png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grey='#808080'

tile() {  # tile NAME: the picture scaled, its name centred below it
  scale=200%
  [ "$1" = scr ] && scale=60%
  convert "$dir/$1.png" -scale "$scale" \
    \( -background "$grey" -fill white -pointsize 20 label:"$1" \) \
    -background "$grey" -gravity center -append \
    -bordercolor "$grey" -border 10 "$tmp/$1.png"
}

row=0
for names in "unit0 unit1 unit2 unitbl" "bg castle faceWall Rwall LWall side" \
  "flag weapon compas scr"; do
  set --
  for name in $names; do
    [ -f "$dir/$name.png" ] || continue
    tile "$name"
    set -- "$@" "$tmp/$name.png"
  done
  [ $# -gt 0 ] || continue
  row=$((row + 1))
  convert "$@" -background "$grey" -gravity north +append "$tmp/row$row.png"
done
set --
i=1
while [ $i -le $row ]; do
  set -- "$@" "$tmp/row$i.png"
  i=$((i + 1))
done
convert "$@" -background "$grey" -gravity west -append +repage -depth 8 -strip \
  -define png:exclude-chunks=date,time "$out"
echo "wrote $out"
