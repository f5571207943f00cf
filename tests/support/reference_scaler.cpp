#include "tests/support/reference_scaler.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reference {
namespace {
// Both screen rows of one source row at twice its width. The screen buffer
// is read by the display server, not by us: stores that bypass the cache
// need not fetch each line first, and whole aligned 16-byte ones keep the
// write-combining buffers full, wherever the canvas starts in the window
// (at 1080p its left edge lies 8 bytes into a 16-byte line).
template <class Pixel, class Convert>
void DoubleRow(const Pixel* s, int w, uint32_t* d, uint32_t* below, Convert convert) {
  const int n = 2 * w;
  int j = 0;
#if defined(__SSE2__)
  for (; j < n && (reinterpret_cast<uintptr_t>(d + j) & 15) != 0; ++j)
    d[j] = below[j] = convert(s[j >> 1]);
  const bool belowAligned = (reinterpret_cast<uintptr_t>(below + j) & 15) == 0;
  auto put = [&](int at, __m128i four) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + at), four);
    if (belowAligned)
      _mm_stream_si128(reinterpret_cast<__m128i*>(below + at), four);
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(below + at), four);
  };
  auto lane = [&](int i) { return static_cast<int>(convert(s[i])); };
  if ((j & 1) == 0) {  // eight screen pixels: a a b b, c c d d
    for (; j + 8 <= n; j += 8) {
      const int i = j >> 1;
      const __m128i four = _mm_set_epi32(lane(i + 3), lane(i + 2), lane(i + 1), lane(i));
      put(j, _mm_unpacklo_epi32(four, four));
      put(j + 4, _mm_unpackhi_epi32(four, four));
    }
    for (; j + 4 <= n; j += 4) {
      const __m128i two = _mm_set_epi32(0, 0, lane((j >> 1) + 1), lane(j >> 1));
      put(j, _mm_unpacklo_epi32(two, two));
    }
  } else {  // begun on a pixel's second half: a b b c
    for (; j + 4 <= n; j += 4) {
      const int i = j >> 1;
      const __m128i three = _mm_set_epi32(0, lane(i + 2), lane(i + 1), lane(i));
      put(j, _mm_shuffle_epi32(three, _MM_SHUFFLE(2, 1, 1, 0)));
    }
  }
#endif
  for (; j < n; ++j) d[j] = below[j] = convert(s[j >> 1]);
}

// a * (256 - w) + b * w, over 256, in each of the four 8-bit channels: two
// channels a multiply, with room between them for the carries.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const uint32_t ga = ((a >> 8 & 0xFF00FF) * v + (b >> 8 & 0xFF00FF) * w) & 0xFF00FF00;
  return rb | ga;
}

// Two rows blended by one weight, w of `lower` out of 256: with SSE2 four
// pixels at a time, each channel in a 16-bit lane (255 * 256 fits).
void BlendRows(const uint32_t* upper, const uint32_t* lower, uint32_t w, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i wl = _mm_set1_epi16(static_cast<short>(w));
  const __m128i wu = _mm_set1_epi16(static_cast<short>(256 - w));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), wu),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), wl)),
                       8);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), wu),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), wl)),
                       8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = Blend(upper[i], lower[i], w);
}

// Each column's first tap held inside the source [lo, hi), and both taps'
// shares as 16-bit lanes, four channels of the first then four of the
// second, so a pixel's pair of taps blends in one multiply without a
// branch (pure and blended columns alternate too unevenly for one to be
// predicted). A blend that would reach past the source shows its edge.
void MakeLanes(const SmoothTap* taps, int n, int lo, int hi, int* from, uint16_t* shares) {
  for (int i = 0; i < n; ++i) {
    const SmoothTap t = taps[i];
    from[i] = std::clamp(t.first, lo, hi - 1);
    const bool inside = t.first >= lo && t.first + 1 < hi;
    const uint16_t second = inside ? static_cast<uint16_t>(t.weight) : 0;
    std::fill_n(shares + 8 * i, 4, static_cast<uint16_t>(256 - second));
    std::fill_n(shares + 8 * i + 4, 4, second);
  }
}

// The screen pixels (counted from the canvas's first) whose taps reach
// into the canvas pixels [lo, hi): taps only ever move forward.
std::pair<int, int> Touched(const std::vector<SmoothTap>& taps, int lo, int hi) {
  const auto begin = std::partition_point(
      taps.begin(), taps.end(), [lo](const SmoothTap& t) { return t.first + (t.weight > 0) < lo; });
  const auto end =
      std::partition_point(begin, taps.end(), [hi](const SmoothTap& t) { return t.first < hi; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}
}  // namespace

ReferenceScaler::ReferenceScaler(const CanvasLayout& layout) : layout_(layout) {
  sourceColumn_.resize(static_cast<size_t>(std::max(layout.width, 0)));
  for (int x = 0; x < layout.width; ++x) sourceColumn_[x] = layout.CanvasX(layout.left + x);
  if (layout.smooth) {
    columnTaps_ = SmoothTaps(layout.canvasW, layout.width);
    rowTaps_ = SmoothTaps(layout.canvasH, layout.height);
    for (std::vector<uint32_t>& row : widened_) row.resize(columnTaps_.size());
    converted_.resize(static_cast<size_t>(std::max(layout.canvasW, 0)) + 1);
    columnFrom_.resize(columnTaps_.size());
    columnShares_.resize(columnTaps_.size() * 8);
    wholeFrom_.resize(columnTaps_.size());
    wholeShares_.resize(columnTaps_.size() * 8);
    MakeLanes(columnTaps_.data(), layout.width, 0, layout.canvasW, wholeFrom_.data(),
              wholeShares_.data());
  }
}

ScreenRect ReferenceScaler::Covered(const CanvasRect& a) const {
  if (layout_.smooth) {
    if (a.w <= 0 || a.h <= 0) return {layout_.left, layout_.top, 0, 0};
    const auto [x0, x1] = Touched(columnTaps_, a.x, a.x + a.w);
    const auto [y0, y1] = Touched(rowTaps_, a.y, a.y + a.h);
    return {layout_.left + x0, layout_.top + y0, x1 - x0, y1 - y0};
  }
  const int x0 = layout_.WindowX(a.x), y0 = layout_.WindowY(a.y);
  return {x0, y0, layout_.WindowX(a.x + a.w) - x0, layout_.WindowY(a.y + a.h) - y0};
}

void ReferenceScaler::Scale(const CanvasSource<uint16_t>& source, const uint32_t* table,
                            const CanvasRect& area, const ScreenTarget& target) const {
  ScaleArea(source, area, target, [table](uint16_t p) { return table[p]; });
}

void ReferenceScaler::Scale(const CanvasSource<uint32_t>& source, const CanvasRect& area,
                            const ScreenTarget& target) const {
  ScaleArea(source, area, target, [](uint32_t p) { return p; });
}

template <class Pixel, class Convert>
void ReferenceScaler::ScaleArea(const CanvasSource<Pixel>& source, const CanvasRect& areaIn,
                                const ScreenTarget& target, Convert convert) const {
  const CanvasLayout& l = layout_;
  if (l.width <= 0 || l.height <= 0 || l.left < 0 || l.top < 0 || l.left + l.width > target.width ||
      l.top + l.height > target.height)
    return;
  // Only what lies on the canvas and in the source.
  CanvasRect a = areaIn;
  const int right = std::min({a.x + a.w, l.canvasW, source.originX + source.width});
  const int bottom = std::min({a.y + a.h, l.canvasH, source.originY + source.height});
  a.x = std::max({a.x, 0, source.originX});
  a.y = std::max({a.y, 0, source.originY});
  a.w = right - a.x;
  a.h = bottom - a.y;
  if (a.w <= 0 || a.h <= 0) return;
  if (l.smooth) {
    ScaleSmooth(source, a, target, convert);
    return;
  }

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
      if (k == 2) {  // both screen rows at once: no second pass
        DoubleRow(s, a.w, d, d + target.pitch, convert);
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
  const int* column = sourceColumn_.data() + (out.x - l.left);
  const uint32_t* previous = nullptr;
  int previousRow = -1;
  for (int y = out.y; y < out.y + out.h; ++y) {
    const int cy = l.CanvasY(y);
    uint32_t* d = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + out.x;
    if (cy == previousRow) {
      std::memcpy(d, previous, static_cast<size_t>(out.w) * sizeof(uint32_t));
    } else {
      const Pixel* s = source.At(source.originX, cy);
      for (int i = 0; i < out.w; ++i) d[i] = convert(s[column[i] - source.originX]);
    }
    previous = d;
    previousRow = cy;
  }
}

template <class Pixel, class Convert>
void ReferenceScaler::ScaleSmooth(const CanvasSource<Pixel>& source, const CanvasRect& a,
                                  const ScreenTarget& target, Convert convert) const {
  const CanvasLayout& l = layout_;
  // The source's extent on the canvas: taps stay inside it, and of the
  // screen pixels with a share in `a` only those the extent owns (by the
  // nearest mapping, as the mouse has it) are written, so two layers that
  // meet (the strip and the picture, a dropdown over the picture) each keep
  // their own edge.
  const int sx0 = std::max(0, source.originX),
            sx1 = std::min(l.canvasW, source.originX + source.width);
  const int sy0 = std::max(0, source.originY),
            sy1 = std::min(l.canvasH, source.originY + source.height);
  const ScreenRect touched = Covered(a);
  const int x0 = std::max(touched.x, l.WindowX(sx0));
  const int x1 = std::min(touched.x + touched.w, l.WindowX(sx1));
  const int y0 = std::max(touched.y, l.WindowY(sy0));
  const int y1 = std::min(touched.y + touched.h, l.WindowY(sy1));
  if (x0 >= x1 || y0 >= y1) return;
  const SmoothTap* columns = columnTaps_.data() + (x0 - l.left);
  const int width = x1 - x0;
  const int c0 = std::clamp(columns[0].first, sx0, sx1 - 1);
  const int c1 = std::clamp(columns[width - 1].first + 1, sx0, sx1 - 1);

  // The columns' taps held inside the source, once for all rows: a blend
  // that would reach past its edge shows the edge pixel alone.
  // A source as wide as the canvas (the picture, the strip) uses the lanes
  // made with the scaler; a narrower one (a dropdown) has its own made.
  const int* from = wholeFrom_.data() + (x0 - l.left);
  const uint16_t* shares = wholeShares_.data() + 8 * (x0 - l.left);
  if (sx0 > 0 || sx1 < l.canvasW) {
    MakeLanes(columns, width, sx0, sx1, columnFrom_.data(), columnShares_.data());
    from = columnFrom_.data();
    shares = columnShares_.data();
  }
  // One source row in screen columns: through the table once, then each
  // screen column one canvas pixel or a blend of two.
  auto widen = [&](int row, uint32_t* out) {
    const Pixel* s = source.At(c0, row);
    uint32_t* colour = converted_.data();
    for (int c = 0; c <= c1 - c0; ++c) colour[c] = convert(s[c]);
    colour[c1 - c0 + 1] = colour[c1 - c0];  // a second tap of share 0 reads something
    int i = 0;
#if defined(__SSE2__)
    auto pair = [&](int column) {
      long long both;
      std::memcpy(&both, colour + (from[column] - c0), sizeof both);
      return both;
    };
    const __m128i zero = _mm_setzero_si128();
    // Two pixels: their taps side by side in 16-bit lanes, times their
    // shares, the second half added to the first.
    auto two = [&](int column) {
      const __m128i taps = _mm_set_epi64x(pair(column + 1), pair(column));
      const __m128i* share = reinterpret_cast<const __m128i*>(shares + 8 * column);
      const __m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(taps, zero), _mm_loadu_si128(share));
      const __m128i b = _mm_mullo_epi16(_mm_unpackhi_epi8(taps, zero), _mm_loadu_si128(share + 1));
      const __m128i sums = _mm_unpacklo_epi64(_mm_add_epi16(a, _mm_srli_si128(a, 8)),
                                              _mm_add_epi16(b, _mm_srli_si128(b, 8)));
      return _mm_srli_epi16(sums, 8);
    };
    for (; i + 4 <= width; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two(i), two(i + 2)));
#endif
    for (; i < width; ++i) {
      const uint32_t* at = colour + (from[i] - c0);
      out[i] = Blend(at[0], at[1], shares[8 * i + 4]);
    }
  };
  // Screen rows go down the source: each widened row serves the rows that
  // show it, the older of the two held rows making room for the next.
  int held[2] = {-1, -1};
  auto widened = [&](int row) -> const uint32_t* {
    for (int i = 0; i < 2; ++i)
      if (held[i] == row) return widened_[i].data();
    const int slot = held[0] < held[1] ? 0 : 1;
    widen(row, widened_[slot].data());
    held[slot] = row;
    return widened_[slot].data();
  };
  for (int y = y0; y < y1; ++y) {
    const SmoothTap t = rowTaps_[static_cast<size_t>(y - l.top)];
    const int upperRow = std::clamp(t.first, sy0, sy1 - 1);
    const int lowerRow = t.weight ? std::clamp(t.first + 1, sy0, sy1 - 1) : upperRow;
    uint32_t* d = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + x0;
    const uint32_t* upper = widened(upperRow);
    if (lowerRow == upperRow) {
      std::memcpy(d, upper, static_cast<size_t>(width) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* lower = widened(lowerRow);
    BlendRows(upper, lower, static_cast<uint32_t>(t.weight), d, width);
  }
}
}  // namespace reference
