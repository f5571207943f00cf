# Windows x86_64 with Debian's mingw-w64 cross compilers.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake \
#         -DREVERISCAPE_DEPS_PREFIX=$(bash tools/deps/build_deps.sh windows | tail -1) ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix compilers use winpthreads as the thread model: std::thread and
# std::mutex need it (the -win32 ones have neither in GCC 12).
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-ranlib CACHE FILEPATH "")

# The SDL libraries built by tools/deps/build_deps.sh windows.
if(NOT REVERISCAPE_DEPS_PREFIX AND DEFINED ENV{REVERISCAPE_DEPS_PREFIX})
  set(REVERISCAPE_DEPS_PREFIX "$ENV{REVERISCAPE_DEPS_PREFIX}")
endif()
# try_compile projects read this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REVERISCAPE_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(REVERISCAPE_DEPS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${REVERISCAPE_DEPS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${REVERISCAPE_DEPS_PREFIX}")
  # pkg-config must see the Windows .pc files only, never the build
  # machine's Linux ones.
  set(ENV{PKG_CONFIG_LIBDIR} "${REVERISCAPE_DEPS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The game's state and picture must come out the same bits as on Linux:
# x86_64 does its floating point in SSE2 already (never x87), and GCC would
# otherwise be free to fuse a*b+c into one FMA when a target allows it, so
# contraction is off. Never add -ffast-math or -march flags that change this.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

# The C and C++ runtimes go inside the exe, so the zip needs only the SDL
# DLLs beside it (SDL2.dll, SDL2_image.dll, SDL2_ttf.dll): no
# libgcc_s_seh-1.dll, libstdc++-6.dll or libwinpthread-1.dll. -static takes
# every library it can as a static one (the SDL DLLs are named by their
# import libraries, so they stay DLLs) and, unlike winpthreads linked
# whole, leaves out winpthreads' own version resource, which would stand
# in for the game's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
