#!/usr/bin/env bash
# static_pc.sh PREFIX: pkg-config files for static SDL2_image and SDL2_ttf,
# which their CMake builds write only for shared libraries. Their private
# needs go in Requires: with static libraries every consumer links them.
set -euo pipefail
prefix=$1
version() {  # version HEADER NAME -> MAJOR.MINOR.PATCH
  local h="$prefix/include/SDL2/$1" p
  for p in MAJOR MINOR PATCHLEVEL; do
    sed -n "s/^#define SDL_$2_${p}\(_VERSION\)\{0,1\}[ \t]*\([0-9]*\).*/\2/p" "$h"
  done | paste -sd.
}
pc() {  # pc NAME DESCRIPTION VERSION REQUIRES LIB
  [ -f "$prefix/lib/pkgconfig/$1.pc" ] && return 0
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: $3
Requires: $4
Libs: -L\${libdir} -l$5
Cflags: -I\${includedir}/SDL2
PC
}
pc SDL2_image "image loading library for Simple DirectMedia Layer" "$(version SDL_image.h IMAGE)" \
  "sdl2, libpng16" SDL2_image
pc SDL2_ttf "ttf library for Simple DirectMedia Layer with FreeType 2 support" "$(version SDL_ttf.h TTF)" \
  "sdl2, freetype2, harfbuzz" SDL2_ttf
