#include "tools/sim/sdl/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "1_platform/sdl/sdl_ptrs.h"

std::string WriteSurfacePng(const Surface16& surface, const std::string& path) {
  // SDL only reads the pixels here, whatever the const-less signature says.
  const SdlSurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint16_t*>(surface.Data()), surface.Width(), surface.Height(), 16,
      surface.Width() * 2, SDL_PIXELFORMAT_RGB565));
  if (!s) return SDL_GetError();
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) return SDL_GetError();
  return {};
}
