#include "tools/sim/sdl/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

std::string WriteSurfacePng(const Surface16& surface, const std::string& path) {
  // SDL only reads the pixels here, whatever the const-less signature says.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(surface.Data()),
                                                      surface.Width(), surface.Height(), 16,
                                                      surface.Width() * 2, SDL_PIXELFORMAT_RGB565);
  if (!s) return SDL_GetError();
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) return SDL_GetError();
  return {};
}
