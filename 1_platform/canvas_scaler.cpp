/*
 * Draws a canvas rectangle into the screen buffer. Both Scale overloads hand ScaleArea a
 * conversion for one pixel; it clips the rectangle, then repeats pixels in square blocks for a
 * whole factor, or else samples through the column map that the constructor built from the layout.
 */
#include "1_platform/canvas_scaler.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The screen buffer is read by the display server, not by us: stores that
// bypass the cache need not fetch each line first.
inline void StorePair(uint32_t* at, uint64_t pair) {
#if defined(__SSE2__)
  // An aligned pair never straddles two cache lines; a pair at an odd pixel address takes the
  // plain copy below.
  if ((reinterpret_cast<uintptr_t>(at) & 7) == 0) {
    _mm_stream_si64(reinterpret_cast<long long*>(at), static_cast<long long>(pair));
    return;
  }
#endif
  std::memcpy(at, &pair, sizeof pair);
}
}  // namespace

CanvasScaler::CanvasScaler(const CanvasLayout& layout) : layout_(layout) {
  // A negative width would turn into a huge size_t.
  sourceColumn_.resize(static_cast<size_t>(std::max(layout.width, 0)));
  for (int x = 0; x < layout.width; ++x) sourceColumn_[x] = layout.CanvasX(layout.left + x);
}

ScreenRect CanvasScaler::Covered(const CanvasRect& a) const {
  // Sizes are differences of mapped edges, so neighbouring rectangles meet without gap or overlap:
  // 4 canvas columns on 6 screen columns start at 0, 1, 3 and 4 and end at 6.
  const int x0 = layout_.WindowX(a.x), y0 = layout_.WindowY(a.y);
  return {x0, y0, layout_.WindowX(a.x + a.w) - x0, layout_.WindowY(a.y + a.h) - y0};
}

void CanvasScaler::Scale(const CanvasSource<uint16_t>& source, const uint32_t* table,
                         const CanvasRect& area, const ScreenTarget& target) const {
  ScaleArea(source, area, target, [table](uint16_t p) { return table[p]; });
}

void CanvasScaler::Scale(const CanvasSource<uint32_t>& source, const CanvasRect& area,
                         const ScreenTarget& target) const {
  ScaleArea(source, area, target, [](uint32_t p) { return p; });
}

template <class Pixel, class Convert>
void CanvasScaler::ScaleArea(const CanvasSource<Pixel>& source, const CanvasRect& areaIn,
                             const ScreenTarget& target, Convert convert) const {
  const CanvasLayout& l = layout_;
  // The writes below check no bounds, so a layout that doesn't fit the target draws nothing.
  if (l.width <= 0 || l.height <= 0 || l.left < 0 || l.top < 0 || l.left + l.width > target.width ||
      l.top + l.height > target.height)
    return;
  // Only what lies on the canvas and in the source.
  CanvasRect a = areaIn;
  // Both far edges are taken before a.x and a.y move, as they need the unclipped origin.
  const int right = std::min({a.x + a.w, l.canvasW, source.originX + source.width});
  const int bottom = std::min({a.y + a.h, l.canvasH, source.originY + source.height});
  a.x = std::max({a.x, 0, source.originX});
  a.y = std::max({a.y, 0, source.originY});
  a.w = right - a.x;
  a.h = bottom - a.y;
  if (a.w <= 0 || a.h <= 0) return;

  if (l.wholeFactor > 0) {
    const int k = l.wholeFactor;
    const size_t rowBytes = static_cast<size_t>(a.w) * k * sizeof(uint32_t);
    for (int cy = a.y; cy < a.y + a.h; ++cy) {
      const Pixel* s = source.At(a.x, cy);
      uint32_t* d =
          target.pixels + static_cast<ptrdiff_t>(l.top + cy * k) * target.pitch + l.left + a.x * k;
      if (k == 1) {
        for (int i = 0; i < a.w; ++i) d[i] = convert(s[i]);
        continue;
      }
      if (k == 2) {
        // Both screen rows at once, a pixel pair per store: no second pass.
        uint32_t* below = d + target.pitch;
        for (int i = 0; i < a.w; ++i) {
          // The multiplication puts the colour in both halves: 0x00112233 becomes
          // 0x0011223300112233.
          const uint64_t pair = convert(s[i]) * uint64_t{0x100000001};
          StorePair(d + 2 * i, pair);
          StorePair(below + 2 * i, pair);
        }
        continue;
      }
      for (int i = 0; i < a.w; ++i) std::fill_n(d + i * k, k, convert(s[i]));
      for (int r = 1; r < k; ++r) std::memcpy(d + r * target.pitch, d, rowBytes);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed stores are done before the server reads them
#endif
    return;
  }

  const ScreenRect out = Covered(a);
  // The map counts from the layout's left edge, not the window's.
  const int* column = sourceColumn_.data() + (out.x - l.left);
  const uint32_t* previous = nullptr;
  int previousRow = -1;
  for (int y = out.y; y < out.y + out.h; ++y) {
    const int cy = l.CanvasY(y);
    uint32_t* d = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + out.x;
    // When enlarging, consecutive screen rows can show one canvas row, so the finished row is
    // copied. The initial -1 matches no row, so the first is always converted.
    if (cy == previousRow) {
      std::memcpy(d, previous, static_cast<size_t>(out.w) * sizeof(uint32_t));
    } else {
      const Pixel* s = source.At(source.originX, cy);
      // The map holds canvas columns, while s starts at the source's own first column.
      for (int i = 0; i < out.w; ++i) d[i] = convert(s[column[i] - source.originX]);
    }
    previous = d;
    previousRow = cy;
  }
}
