/*
 * Decodes the built-in PNG into a surface and sets it on the window.
 */
#include "5_shell/sdl/window_icon.h"

#include <SDL_image.h>

#include "1_platform/sdl/sdl_ptrs.h"

extern const unsigned char window_icon_png[];
extern const unsigned long window_icon_png_size;

bool SetGameIcon(SDL_Window* window) {
  SdlRwopsPtr bytes(SDL_RWFromConstMem(window_icon_png, static_cast<int>(window_icon_png_size)));
  if (!bytes) return false;
  // IMG_Load_RW closes the stream itself, even on failure, hence the release.
  const SdlSurfacePtr icon(IMG_Load_RW(bytes.release(), 1));
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon.get());  // SDL keeps its own copy
  return true;
}
