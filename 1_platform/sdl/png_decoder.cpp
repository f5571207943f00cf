/*
 * Decodes a picture held in memory into either palette indices or 24-bit colours. DecodePng checks
 * the input, loads it through SDL_image and picks a converter by the surface's pixel format; it
 * owns the surface, and the converters only borrow it. Every failure goes through Fail, which
 * throws, so no half-filled picture is returned and the owning pointers free their surfaces on the
 * way out.
 */
#include "1_platform/sdl/png_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "1_platform/game_error.h"
#include "1_platform/sdl/sdl_ptrs.h"

namespace {
[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
  throw GameError("Picture '" + name + "' cannot be decoded: " + reason);
}

DecodedPicture FromIndexed(SDL_Surface* s, const std::string& name) {
  DecodedPicture p;
  p.width = s->w;
  p.height = s->h;
  p.bitCount = 8;
  const SDL_Palette* pal = s->format->palette;
  if (!pal || pal->ncolors < 1 || pal->ncolors > 256) Fail(name, "it has no usable palette");
  p.palette.assign(256, PaletteEntry{});
  // Entries are stored blue first. Those past ncolors keep the default value from the assign
  // above, so the palette has 256 entries whatever the picture brought.
  for (int i = 0; i < pal->ncolors; ++i)
    p.palette[i] = {pal->colors[i].b, pal->colors[i].g, pal->colors[i].r, 0};
  p.indices.resize(static_cast<size_t>(s->w) * s->h);
  if (SDL_LockSurface(s) != 0) Fail(name, SDL_GetError());
  // Row by row as they are, then one pass for the highest index: a test
  // per pixel while copying kept the copy from going wide.
  const auto* pixels = static_cast<const uint8_t*>(s->pixels);
  // The surface's rows start pitch bytes apart, which may be more than the width, while the
  // indices are packed without gaps; one copy of the whole block would carry the padding along.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(p.indices.data() + static_cast<size_t>(y) * s->w,
                pixels + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w));
  SDL_UnlockSurface(s);
  uint8_t highest = 0;
  for (const uint8_t v : p.indices) highest = std::max(highest, v);
  // Tested against the picture's own colour count, not the padded 256: with 16 colours, index 15
  // passes and 16 is refused.
  const bool inRange = highest < pal->ncolors;
  if (!inRange) Fail(name, "a pixel refers past the end of its palette");
  return p;
}

// Three bytes a pixel, red first, as the decoder gives an RGB picture:
// read where it lies, without a converted copy of the whole picture.
DecodedPicture FromRgb24(SDL_Surface* s, const std::string& name) {
  DecodedPicture p;
  p.width = s->w;
  p.height = s->h;
  p.bitCount = 24;
  p.rgb.resize(static_cast<size_t>(s->w) * s->h);
  if (SDL_LockSurface(s) != 0) Fail(name, SDL_GetError());
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    uint32_t* out = p.rgb.data() + static_cast<size_t>(y) * s->w;
    for (int x = 0; x < s->w; ++x, row += 3)
      out[x] = uint32_t{row[0]} << 16 | uint32_t{row[1]} << 8 | row[2];
  }
  SDL_UnlockSurface(s);
  return p;
}

DecodedPicture FromTrueColour(SDL_Surface* s, const std::string& name) {
  if (s->format->format == SDL_PIXELFORMAT_RGB24) return FromRgb24(s, name);
  // Any other layout is first converted to one known format, so a single loop can read it; the
  // copy is freed when rgb goes out of scope.
  SdlSurfacePtr rgb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!rgb) Fail(name, SDL_GetError());
  DecodedPicture p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.bitCount = 24;
  p.rgb.resize(static_cast<size_t>(rgb->w) * rgb->h);
  if (SDL_LockSurface(rgb.get()) != 0) Fail(name, SDL_GetError());
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                        static_cast<size_t>(y) * rgb->pitch);
    // The mask drops alpha without blending: 0x80FF0000 is kept as 0x00FF0000.
    for (int x = 0; x < rgb->w; ++x) p.rgb[static_cast<size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(rgb.get());
  return p;
}
}  // namespace

DecodedPicture DecodePng(const unsigned char* data, size_t size, const std::string& name) {
  if (!data || size == 0) Fail(name, "the file is empty");
  // SDL takes the length as an int, so a larger size must be refused before the cast below.
  if (size > static_cast<size_t>(INT_MAX)) Fail(name, "the file is too large");
  SdlRwopsPtr rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (!rw) Fail(name, SDL_GetError());
  SdlSurfacePtr surface(IMG_Load_RW(rw.release(), 1));  // closes the stream either way
  if (!surface) Fail(name, IMG_GetError());
  if (surface->w <= 0 || surface->h <= 0) Fail(name, "it has no pixels");
  // Only 8-bit indexed surfaces keep their palette; an indexed surface of another depth is
  // converted to colours like the rest.
  if (surface->format->format == SDL_PIXELFORMAT_INDEX8) return FromIndexed(surface.get(), name);
  return FromTrueColour(surface.get(), name);
}
