/*
 * Turns rows of RGB565 pixels into 32-bit screen pixels, by arithmetic where the channel layout
 * and the processor allow and by table for the rest. The constructor fills the table and also
 * works out whether each channel fits inside one 16-bit half of the pixel. ConvertRow then runs
 * the widest step first, and each later step goes on from the index the one before it reached, so
 * the paths must agree pixel for pixel.
 */
#include "1_platform/rgb565_table.h"

#include "1_platform/wide_vectors.h"
#if defined(REVERISCAPE_WIDE_VECTORS)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(REVERISCAPE_WIDE_VECTORS)
namespace {
// Sixteen pixels a step; returns how many were done.
REVERISCAPE_WIDE_TARGET int WideConvert(const uint16_t* in, int n, uint32_t* out,
                                        const int* lowShift, const int* highShift,
                                        uint32_t alwaysSet) {
  const __m128i rLow = _mm_cvtsi32_si128(lowShift[0]), gLow = _mm_cvtsi32_si128(lowShift[1]),
                bLow = _mm_cvtsi32_si128(lowShift[2]);
  const __m128i rHigh = _mm_cvtsi32_si128(highShift[0]), gHigh = _mm_cvtsi32_si128(highShift[1]),
                bHigh = _mm_cvtsi32_si128(highShift[2]);
  const __m256i set = _mm256_set1_epi32(static_cast<int>(alwaysSet));
  const __m256i m31 = _mm256_set1_epi16(31), m63 = _mm256_set1_epi16(63);
  int i = 0;
  // Stops while fewer than 16 pixels are left, so nothing past in[n - 1] is read; the caller
  // finishes the row from the returned index.
  for (; i + 16 <= n; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i r5 = _mm256_srli_epi16(p, 11);
    const __m256i g6 = _mm256_and_si256(_mm256_srli_epi16(p, 5), m63);
    const __m256i b5 = _mm256_and_si256(p, m31);
    // Repeats the top bits in the gap below, as Widen5 does: a 5-bit 17 becomes 136 | 4 = 140, and
    // 31 becomes 255.
    const __m256i r = _mm256_or_si256(_mm256_slli_epi16(r5, 3), _mm256_srli_epi16(r5, 2));
    const __m256i g = _mm256_or_si256(_mm256_slli_epi16(g6, 2), _mm256_srli_epi16(g6, 4));
    const __m256i b = _mm256_or_si256(_mm256_slli_epi16(b5, 3), _mm256_srli_epi16(b5, 2));
    // The 16-bit halves of the pixels are built apart. With red at 16, green at 8 and blue at 0,
    // this half holds green and blue, and the high half holds red alone.
    const __m256i low =
        _mm256_or_si256(_mm256_or_si256(_mm256_sll_epi16(r, rLow), _mm256_sll_epi16(g, gLow)),
                        _mm256_sll_epi16(b, bLow));
    const __m256i high =
        _mm256_or_si256(_mm256_or_si256(_mm256_sll_epi16(r, rHigh), _mm256_sll_epi16(g, gHigh)),
                        _mm256_sll_epi16(b, bHigh));
    // Unpacking works within each 16-byte half: pixels 0-3 and 8-11, then
    // 4-7 and 12-15.
    const __m256i first = _mm256_unpacklo_epi16(low, high);
    const __m256i second = _mm256_unpackhi_epi16(low, high);
    __m256i* to = reinterpret_cast<__m256i*>(out + i);
    // Selector 0x20 joins the lower halves of both, pixels 0-7, and 0x31 the upper halves, pixels
    // 8-15, which restores the row's order.
    _mm256_storeu_si256(to, _mm256_or_si256(_mm256_permute2x128_si256(first, second, 0x20), set));
    _mm256_storeu_si256(to + 1,
                        _mm256_or_si256(_mm256_permute2x128_si256(first, second, 0x31), set));
  }
  return i;
}
}  // namespace
#endif

Rgb565Table::Rgb565Table(int redShift, int greenShift, int blueShift, uint32_t alwaysSet)
    : entries_(65536), alwaysSet_(alwaysSet) {
  for (uint32_t c = 0; c < 65536; ++c) {
    const auto colour = static_cast<uint16_t>(c);
    entries_[c] = static_cast<uint32_t>(Red(colour)) << redShift |
                  static_cast<uint32_t>(Green(colour)) << greenShift |
                  static_cast<uint32_t>(Blue(colour)) << blueShift | alwaysSet;
  }
  // Sorts the channels into halves. A shift of 0 to 8 keeps 8 bits within the low half, and 16 to
  // 24 within the high one, stored less 16. A shift of 12 would straddle both, so halves_ goes
  // false and ConvertRow uses the table for the whole row.
  const int shifts[3] = {redShift, greenShift, blueShift};
  halves_ = true;
  for (int k = 0; k < 3; ++k) {
    if (shifts[k] >= 0 && shifts[k] <= 8)
      lowShift_[k] = shifts[k];
    else if (shifts[k] >= 16 && shifts[k] <= 24)
      highShift_[k] = shifts[k] - 16;
    else
      halves_ = false;
  }
}

// With both vector steps in use, a row of 29 pixels takes 16 in the wide step, 8 in the SSE2 step
// and the last 5 from the table.
void Rgb565Table::ConvertRow(const uint16_t* in, int n, uint32_t* out) const {
  int i = 0;
#if defined(REVERISCAPE_WIDE_VECTORS)
  if (halves_ && WideVectors()) i = WideConvert(in, n, out, lowShift_, highShift_, alwaysSet_);
#endif
#if defined(__SSE2__)
  if (halves_) {
    auto count = [](int s) { return _mm_cvtsi32_si128(s); };
    const __m128i rLow = count(lowShift_[0]), gLow = count(lowShift_[1]),
                  bLow = count(lowShift_[2]);
    const __m128i rHigh = count(highShift_[0]), gHigh = count(highShift_[1]),
                  bHigh = count(highShift_[2]);
    const __m128i set = _mm_set1_epi32(static_cast<int>(alwaysSet_));
    const __m128i m31 = _mm_set1_epi16(31), m63 = _mm_set1_epi16(63);
    for (; i + 8 <= n; i += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i r5 = _mm_srli_epi16(p, 11);
      const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), m63);
      const __m128i b5 = _mm_and_si128(p, m31);
      const __m128i r = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
      const __m128i g = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
      const __m128i b = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
      // A shift of 16 clears a channel that belongs to the other half.
      const __m128i low = _mm_or_si128(_mm_or_si128(_mm_sll_epi16(r, rLow), _mm_sll_epi16(g, gLow)),
                                       _mm_sll_epi16(b, bLow));
      const __m128i high = _mm_or_si128(
          _mm_or_si128(_mm_sll_epi16(r, rHigh), _mm_sll_epi16(g, gHigh)), _mm_sll_epi16(b, bHigh));
      __m128i* to = reinterpret_cast<__m128i*>(out + i);
      // The low half goes first in each pair because x86 is little-endian: it becomes bits 0-15 of
      // the pixel.
      _mm_storeu_si128(to, _mm_or_si128(_mm_unpacklo_epi16(low, high), set));
      _mm_storeu_si128(to + 1, _mm_or_si128(_mm_unpackhi_epi16(low, high), set));
    }
  }
#endif
  for (; i < n; ++i) out[i] = entries_[in[i]];
}
