/*
 * Draws white text onto a 16-bit surface. Render turns a string into a mask of alpha values
 * through SDL_ttf and caches it by its text; TextOut clips the mask to the surface and blends each
 * covered pixel.
 */
#include "shell/sdl/ttf_text_writer.h"

#include <SDL.h>

#include <algorithm>

namespace {
struct SurfaceFreer {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// Moves one RGB565 pixel toward white by the glyph's coverage.
uint16_t BlendTowardWhite(uint16_t dst, unsigned a) {
  if (a >= 255) return 0xFFFF;
  unsigned r = dst >> 11, g = (dst >> 5) & 0x3F, b = dst & 0x1F;
  // Adding 127 rounds to the nearest step: red 0 at coverage 128 gives (31 * 128 + 127) / 255 =
  // 16.
  r += ((31 - r) * a + 127) / 255;
  g += ((63 - g) * a + 127) / 255;
  b += ((31 - b) * a + 127) / 255;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}
}  // namespace

TtfTextWriter::TtfTextWriter() : font_(OpenEmbeddedFont(kPoints)) {}

int TtfTextWriter::LineHeight() const { return TTF_FontHeight(font_.get()); }

const TtfTextWriter::Coverage& TtfTextWriter::Render(const std::string& utf8) {
  if (auto it = cache_.find(utf8); it != cache_.end()) return it->second;
  // The whole cache is dropped at the limit, so a reference returned earlier is good only until a
  // later call to Render.
  if (cache_.size() >= kCacheLimit) cache_.clear();
  // The entry is made before rendering, so a string that fails is not tried again while it stays
  // cached.
  Coverage& c = cache_[utf8];
  if (utf8.empty()) return c;
  SurfacePtr rendered(
      TTF_RenderUTF8_Blended(font_.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) return c;  // a string the face cannot draw shows nothing
  // In this format the alpha is the top byte of each 32-bit pixel, whatever layout SDL_ttf
  // returned.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return c;
  c.width = argb->w;
  c.height = argb->h;
  c.alpha.resize(static_cast<size_t>(c.width) * c.height);
  SDL_LockSurface(argb.get());
  for (int y = 0; y < c.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < c.width; ++x)
      c.alpha[static_cast<size_t>(y) * c.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb.get());
  return c;
}

void TtfTextWriter::TextOut(Surface16& surface, int x, int y, const std::string& utf8) {
  const Coverage& c = Render(utf8);
  // At x -5 the first five mask columns are skipped. Text wholly outside leaves an empty range and
  // draws nothing.
  const int x0 = std::max(0, -x), x1 = std::min(c.width, surface.Width() - x);
  const int y0 = std::max(0, -y), y1 = std::min(c.height, surface.Height() - y);
  for (int gy = y0; gy < y1; ++gy) {
    uint16_t* row = surface.Row(y + gy);
    const uint8_t* a = c.alpha.data() + static_cast<size_t>(gy) * c.width;
    for (int gx = x0; gx < x1; ++gx)
      if (a[gx]) row[x + gx] = BlendTowardWhite(row[x + gx], a[gx]);
  }
}
