/*
 * Draws strings by blending the back surface toward white, using a coverage map kept for each
 * string. TextOut gets the map from Render, which rasterises a string on its first use, then
 * visits just the eights that hold ink. Map rows are padded to whole eights so that a group can be
 * read in full.
 */
#include "5_shell/sdl/ttf_text_writer.h"

#include <SDL.h>

#include <algorithm>

#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/sdl/blend_toward_white.h"

TtfTextWriter::TtfTextWriter() : font_(OpenEmbeddedFont(kPoints)) {}

int TtfTextWriter::LineHeight() const { return TTF_FontHeight(font_.get()); }

const TtfTextWriter::Coverage& TtfTextWriter::Render(const std::string& utf8) {
  if (auto it = cache_.find(utf8); it != cache_.end()) return it->second;
  // Cleared before the new entry is made, so the reference returned below stays valid until a
  // later Render call clears again.
  if (cache_.size() >= kCacheLimit) cache_.clear();
  // The entry exists before rendering, so a string that fails stays cached with zero size and is
  // not retried.
  Coverage& c = cache_[utf8];
  if (utf8.empty()) return c;
  SdlSurfacePtr rendered(
      TTF_RenderUTF8_Blended(font_.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) return c;  // a string the face cannot draw shows nothing
  SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return c;
  c.width = argb->w;
  c.height = argb->h;
  // A width of 13 gives (13 + 7) / 8 * 8 = 16.
  c.stride = (c.width + kLanes - 1) / kLanes * kLanes;
  c.alpha.assign(static_cast<size_t>(c.height) * c.stride, 0);
  SDL_LockSurface(argb.get());
  for (int y = 0; y < c.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < c.width; ++x)
      c.alpha[static_cast<size_t>(y) * c.stride + x] = static_cast<uint16_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb.get());
  for (int y = 0; y < c.height; ++y) {
    c.rowEights.push_back(static_cast<uint32_t>(c.eights.size()));
    const uint16_t* a = c.alpha.data() + static_cast<size_t>(y) * c.stride;
    for (int x = 0; x < c.stride; x += kLanes)
      if (std::any_of(a + x, a + x + kLanes, [](uint16_t v) { return v != 0; }))
        c.eights.push_back(x);
  }
  // The closing entry gives the last row an end too.
  c.rowEights.push_back(static_cast<uint32_t>(c.eights.size()));
  return c;
}

void TtfTextWriter::TextOut(Surface16& surface, int x, int y, const std::string& utf8) {
  const Coverage& c = Render(utf8);
  // Clipped in the text's own columns: x = -5 starts at column 5.
  const int x0 = std::max(0, -x), x1 = std::min(c.width, surface.Width() - x);
  const int y0 = std::max(0, -y), y1 = std::min(c.height, surface.Height() - y);
  for (int gy = y0; gy < y1; ++gy) {
    uint16_t* row = surface.Row(y + gy);
    const uint16_t* a = c.alpha.data() + static_cast<size_t>(gy) * c.stride;
    for (uint32_t i = c.rowEights[gy]; i < c.rowEights[gy + 1]; ++i) {
      const int gx = c.eights[i];
      // x1 never exceeds the unpadded width, so a last eight with padding also goes pixel by
      // pixel.
      if (gx >= x0 && gx + kLanes <= x1) {
        BlendEightTowardWhite(row + (x + gx), a + gx);
        continue;
      }
      // An eight cut by the surface's edge, pixel by pixel.
      for (int px = std::max(gx, x0); px < std::min(gx + kLanes, x1); ++px)
        row[x + px] = BlendTowardWhite(row[x + px], static_cast<uint8_t>(a[px]));
    }
  }
}
