#!/usr/bin/env bash
# Builds the SDL libraries the game links for another target, from Debian's
# source packages, into a cached sysroot whose path is the last line printed:
#   prefix=$(bash tools/deps/build_deps.sh web | tail -1)
# TARGET: web (Emscripten, static, -pthread) or windows (mingw-w64 x86_64,
# DLLs). Progress goes to stderr, the full output of every step to a log.
# REVERISCAPE_CACHE overrides the cache root (~/.cache/reveriscape).
set -euo pipefail

# Bump when the way the libraries are configured or built changes: the
# sysroot's key holds it, so an old cache is never taken for a new recipe.
recipe=3

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
target=${1:-}
case "$target" in
  web | windows) ;;
  *) echo "usage: $0 web|windows" >&2; exit 2 ;;
esac

cache=${REVERISCAPE_CACHE:-$HOME/.cache/reveriscape}
mkdir -p "$cache/logs" "$cache/$target"
log="$cache/logs/$target-$(date +%Y%m%d-%H%M%S)-$$.log"
: >"$log"
# The last 20 logs of each target are enough to look back on.
ls -t "$cache/logs/$target"-*.log 2>/dev/null | tail -n +21 | xargs -r rm -f
jobs=$(nproc 2>/dev/null || echo 2)

say() { printf '%s\n' "$*" >&2; }
fail() {
  say "build_deps: $*"
  say "--- last lines of $log ---"
  tail -n 40 "$log" >&2
  exit 1
}
# Runs a command with its output in the log; on failure shows the tail.
run() {
  printf '\n$ %s\n' "$*" >>"$log"
  "$@" >>"$log" 2>&1 || fail "failed: $*"
}

# --- 1. Tools from Debian, only those missing ---------------------------
packages=(dpkg-dev cmake ninja-build pkg-config)
case "$target" in
  web) packages+=(emscripten nodejs) ;;
  windows) packages+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  run "${sudo_cmd[@]}" apt-get update -qq
  run "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

case "$target" in
  web)
    # Debian's emcc runs its optimizer under node with Debian's acorn.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    toolchain="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
    ;;
  windows)
    toolchain="mingw-gcc-$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)"
    ;;
esac

# --- 2. A private apt directory for source packages ----------------------
# Only deb-src lines of its own, read by apt-get through -o options: the
# system's apt sources, lists and caches stay as they are.
aptdir="$cache/apt"
mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial" \
  "$aptdir/src" "$aptdir/unreachable"
apt_opts=(-o Dir::Etc::SourceList=/dev/null
  -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache")
exec 8>"$aptdir/.lock"
flock 8

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
# deb-src twins of the system's Debian entries for this release (one-line
# .list files and deb822 .sources files alike); main is all we need.
system_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" |
      awk -v cn="$codename" '$1 == "deb" && ($3 == cn || index($3, cn "-") == 1) { print $2, $3 }'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v cn="$codename" '
      function flush(  n, m, i, j, U, S) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, U, " "); m = split(suites, S, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            if (S[j] == cn || index(S[j], cn "-") == 1) print U[i], S[j]
        }
        types = uris = suites = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:" { $1 = ""; types = $0 }
      tolower($1) == "uris:" { $1 = ""; uris = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$f"
  done
}
src_list=$(system_sources | sort -u | awk '{ print "deb-src " $1 " " $2 " main" }')
[ -n "$src_list" ] || src_list="deb-src http://deb.debian.org/debian $codename main"
list_file="$aptdir/sources.list.d/reveriscape-src.list"
refresh=0
if [ "$(cat "$list_file" 2>/dev/null)" != "$src_list" ]; then
  printf '%s\n' "$src_list" >"$list_file"
  refresh=1
fi
# Index older than a day, or none yet: fetch it again.
if [ $refresh -eq 1 ] || [ -z "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  say "apt: updating the source index ($(echo "$src_list" | wc -l) entries)"
  printf '\n$ apt-get update (private)\n' >>"$log"
  if apt-get "${apt_opts[@]}" update >>"$log" 2>&1; then
    rm -f "$aptdir/unreachable/"*
  elif [ -n "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -print -quit)" ]; then
    say "apt: update failed, using the index already here"
  else
    fail "apt-get update failed and there is no source index yet"
  fi
fi

# Picks the newest version of a source package whose files can actually be
# fetched (a mirror may list a security update it does not carry: here the
# security archive's), downloads it once into $aptdir/src and records it in
# version[] and dsc[]. A version that failed is not tried again until the
# next index update.
declare -A version dsc
fetch_source() {
  local pkg=$1 v listed dir
  listed=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$pkg" 2>>"$log" |
    sed -n 's/^Version: //p' | sort -u)
  [ -n "$listed" ] || fail "no source package $pkg in $list_file"
  # Newest first, by Debian's own ordering.
  local sorted=() placed i
  for v in $listed; do
    placed=0
    for i in "${!sorted[@]}"; do
      if dpkg --compare-versions "$v" gt "${sorted[$i]}"; then
        sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}"); placed=1; break
      fi
    done
    [ $placed -eq 1 ] || sorted+=("$v")
  done
  for v in "${sorted[@]}"; do
    dir="$aptdir/src/${pkg}_${v//:/%}"
    if [ ! -f "$dir/.fetched" ]; then
      [ -f "$aptdir/unreachable/${pkg}_${v//:/%}" ] && continue
      rm -rf "$dir"; mkdir -p "$dir"
      printf '\n$ apt-get source --download-only %s=%s\n' "$pkg" "$v" >>"$log"
      if (cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$v") >>"$log" 2>&1; then
        touch "$dir/.fetched"
      else
        say "apt: $pkg $v cannot be fetched here, trying an older one"
        touch "$aptdir/unreachable/${pkg}_${v//:/%}"
        continue
      fi
    fi
    version[$pkg]=$v
    dsc[$pkg]=$(ls "$dir"/*.dsc)
    return 0
  done
  fail "no version of $pkg can be fetched"
}

# SDL2_image reads the game's PNGs through libpng, as Debian's own build does
# (it turns stb_image off): stb_image would expand paletted pictures to true
# colour, and the game keeps their palettes.
# SDL2_ttf shapes text with harfbuzz, as Debian's build does: without it
# kerning differs and the same string comes out a pixel narrower.
sources=(libsdl2 zlib libpng1.6 libsdl2-image freetype harfbuzz libsdl2-ttf)
for p in "${sources[@]}"; do fetch_source "$p"; done
flock -u 8

key="sdl2-${version[libsdl2]}_image-${version[libsdl2-image]}_ttf-${version[libsdl2-ttf]}"
key+="_freetype-${version[freetype]}_harfbuzz-${version[harfbuzz]}"
key+="_png-${version[libpng1.6]}_zlib-${version[zlib]}"
key+="_${toolchain}_r${recipe}"
# Only characters that need no quoting in paths, pkg-config and make.
key=$(printf %s "$key" | tr -c "A-Za-z0-9._+-" "_")
dest="$cache/$target/$key"
if [ -f "$dest/.complete" ]; then
  say "cached: $dest"
  rm -f "$log"
  echo "$dest"
  exit 0
fi

# --- 3. Build, one run at a time per target ------------------------------
exec 9>"$cache/$target/.lock"
if ! flock -n 9; then
  say "waiting for another build of $target to finish"
  flock 9
fi
if [ -f "$dest/.complete" ]; then
  say "cached: $dest"
  rm -f "$log"
  echo "$dest"
  exit 0
fi
# Builds left by an interrupted run: nobody else holds the lock.
rm -rf "$cache/$target"/.build.* "$dest"
work=$(mktemp -d "$cache/$target/.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/lib/pkgconfig" "$stage/include"
say "building $target into $dest ($jobs jobs, log: $log)"

# Strict floating point everywhere: the game's golden runs must match Linux
# bit for bit, so no -ffast-math and no FMA contraction. WebAssembly has no
# fused multiply-add to contract into; x86_64 uses SSE2, never x87.
case "$target" in
  web)
    cflags="-O2 -pthread"
    cmake_cfg=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cflags"
      "-DCMAKE_FIND_ROOT_PATH=$stage" "-DCMAKE_PREFIX_PATH=$stage"
      -DBUILD_SHARED_LIBS=OFF)
    cc=emcc ar=emar
    # emcmake leaves pkg-config pointing at the build machine's libraries.
    export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH=
    ;;
  windows)
    cflags="-O2 -ffp-contract=off"
    cmake_cfg=(cmake -G Ninja -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_TOOLCHAIN_FILE=$repo/cmake/toolchain-mingw-w64-x86_64.cmake"
      "-DREVERISCAPE_DEPS_PREFIX=$stage" "-DCMAKE_PREFIX_PATH=$stage")
    cc=x86_64-w64-mingw32-gcc-posix ar=x86_64-w64-mingw32-ar
    ;;
esac

unpack() {  # unpack PKG -> prints the source tree
  local d="$work/src/$1"
  mkdir -p "$work/src"
  run dpkg-source --no-check -x "${dsc[$1]}" "$d"
  echo "$d"
}
cmake_lib() {  # cmake_lib PKG extra-cmake-args...
  local pkg=$1; shift
  local src; src=$(unpack "$pkg")
  run "${cmake_cfg[@]}" -S "$src" -B "$work/build/$pkg" "-DCMAKE_INSTALL_PREFIX=$stage" "$@"
  run cmake --build "$work/build/$pkg" -j "$jobs"
  run cmake --install "$work/build/$pkg"
}
timed() {  # timed LABEL PKG FUNCTION
  local t0=$SECONDS
  say "  $1 ${version[$2]} ..."
  "$3"
  say "  $1 done in $((SECONDS - t0)) s"
}

build_sdl2() {
  case "$target" in
    # Emscripten's video, audio and joystick back ends are on by default
    # there; the game's threads need SDL's pthreads, and with threads SDL's
    # atomics (off by default on Emscripten, where SDL would fall back to
    # one global mutex for every spinlock).
    web) cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=ON -DSDL_ATOMIC=ON \
      -DSDL_TEST=OFF -DSDL_TESTS=OFF ;;
    windows) cmake_lib libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF ;;
  esac
}

# zlib by hand: its CMake build renames zconf.h in the source tree and its
# configure script refuses mingw; the library is a dozen C files.
build_zlib() {
  local src; src=$(unpack zlib)
  local o=() f defs=()
  # gzlib.c declares lseek only through unistd.h, which Windows lacks.
  [ "$target" = web ] && defs=(-DHAVE_UNISTD_H)
  mkdir -p "$work/build/zlib"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    run "$cc" $cflags "${defs[@]}" -c "$src/$f.c" -o "$work/build/zlib/$f.o"
    o+=("$work/build/zlib/$f.o")
  done
  run "$ar" rcs "$stage/lib/libz.a" "${o[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$stage/include/"
  local zv; zv=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
  cat >"$stage/lib/pkgconfig/zlib.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $zv
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

build_libpng() {
  # The SIMD filter code is for reading faster only; results are the same.
  cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=$([ "$target" = windows ] && echo ON || echo OFF) \
    "-DZLIB_INCLUDE_DIR=$stage/include" "-DZLIB_LIBRARY=$stage/lib/libz.a" -Dld-version-script=OFF
}

build_sdl2_image() {
  local shared=OFF; [ "$target" = windows ] && shared=ON
  local formats=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    formats+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_lib libsdl2-image -DBUILD_SHARED_LIBS=$shared -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${formats[@]}" \
    "-DPNG_PNG_INCLUDE_DIR=$stage/include" "-DPNG_LIBRARY=$stage/lib/libpng16.a" \
    "-DZLIB_INCLUDE_DIR=$stage/include" "-DZLIB_LIBRARY=$stage/lib/libz.a"
}

build_freetype() {
  # As Debian's build: our zlib (FT_DISABLE_ZLIB would compile FreeType's
  # own copy of it in, whose symbols clash with zlib's in a static link),
  # without harfbuzz and bzip2; PNG (colour emoji) and brotli (web fonts)
  # serve no font of ours.
  cmake_lib freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DZLIB_INCLUDE_DIR=$stage/include" "-DZLIB_LIBRARY=$stage/lib/libz.a"
}

build_harfbuzz() {
  # Unicode data from harfbuzz's own tables, the default Debian's build
  # uses too; graphite, glib and ICU serve no font or text of ours.
  cmake_lib harfbuzz -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_UNISCRIBE=OFF -DHB_HAVE_DIRECTWRITE=OFF -DHB_HAVE_GDI=OFF
}

build_sdl2_ttf() {
  local shared=OFF extra=()
  if [ "$target" = windows ]; then
    # harfbuzz is C++: its runtime goes inside SDL2_ttf.dll, as in the exe
    # (see the toolchain file), so the DLL needs no other DLL of mingw's.
    # CMake's FindFreetype knows nothing of FreeType's zlib: it goes last,
    # before the Windows libraries CMake links by default.
    shared=ON
    extra=("-DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic"
      "-DCMAKE_C_STANDARD_LIBRARIES=$stage/lib/libz.a -lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32")
  fi
  cmake_lib libsdl2-ttf -DBUILD_SHARED_LIBS=$shared -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON "${extra[@]}"
}

t_all=$SECONDS
# The libraries SDL does not need first, so that a failure shows early.
timed zlib zlib build_zlib
timed libpng libpng1.6 build_libpng
timed freetype freetype build_freetype
timed harfbuzz harfbuzz build_harfbuzz
timed SDL2 libsdl2 build_sdl2
timed SDL2_image libsdl2-image build_sdl2_image
timed SDL2_ttf libsdl2-ttf build_sdl2_ttf

# --- 4. Make the sysroot movable and put it in place ----------------------
[ "$target" = web ] && run bash "$here/static_pc.sh" "$stage"
bash "$here/fix_sysroot.sh" "$target" "$stage" >>"$log" 2>&1 || fail "fixing up the sysroot"
{
  echo "target=$target"
  echo "recipe=$recipe"
  echo "toolchain=$toolchain"
  for p in "${sources[@]}"; do echo "$p=${version[$p]}"; done
  echo "built=$(date -u +%Y-%m-%dT%H:%M:%SZ) in $((SECONDS - t_all)) s"
} >"$stage/BUILDINFO"
touch "$stage/.complete"
mv "$stage" "$dest"
say "built $target in $((SECONDS - t_all)) s"
echo "$dest"
