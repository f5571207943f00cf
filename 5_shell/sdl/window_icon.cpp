#include "5_shell/sdl/window_icon.h"

#include <SDL_image.h>

extern const unsigned char window_icon_png[];
extern const unsigned long window_icon_png_size;

bool SetGameIcon(SDL_Window* window) {
  SDL_RWops* bytes = SDL_RWFromConstMem(window_icon_png, static_cast<int>(window_icon_png_size));
  SDL_Surface* icon = bytes ? IMG_Load_RW(bytes, 1) : nullptr;
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
  return true;
}
