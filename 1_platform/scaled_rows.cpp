/*
 * Stretches and blends rows of 32-bit pixels for the fractional scales. WidenRow stretches a row
 * sideways into ordinary memory, StreamBlendedRows mixes two rows into one screen row, and
 * StreamRow copies a row unchanged; PickColumns serves the nearest stretch. The kernels with
 * vector paths share a pattern: an index i runs through the widest step, then the narrower ones,
 * and a plain loop ends the row. After the streamed rows, FinishStreaming must run before anyone
 * else is told to read them.
 */
#include "1_platform/scaled_rows.h"

#include <cstddef>

#include "1_platform/wide_vectors.h"
#if defined(REVERISCAPE_WIDE_VECTORS)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
#if defined(__SSE2__)
// _mm_stream_si128 faults on an address that is not a multiple of 16, so the streaming loops start
// only where this holds.
bool Aligned(const uint32_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }
__m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
#endif

#if defined(REVERISCAPE_WIDE_VECTORS)
// Eight pixels a step from out + i, on a 32-byte line; returns where the
// 16-byte steps go on.
REVERISCAPE_WIDE_TARGET int WideBlendedRows(const uint32_t* upper, const uint32_t* lower,
                                            uint32_t w, uint32_t* out, int i, int n) {
  // The two weights add up to 256, so w may run from 0 (upper row only) to 256 (lower row only).
  const __m256i wl = _mm256_set1_epi16(static_cast<short>(w));
  const __m256i wu = _mm256_set1_epi16(static_cast<short>(256 - w));
  const __m256i zero = _mm256_setzero_si256();
  for (; i + 8 <= n; i += 8) {
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
    const __m256i lo =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(u, zero), wu),
                                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), wl)),
                          8);
    const __m256i hi =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(u, zero), wu),
                                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), wl)),
                          8);
    // Needs out + i on a 32-byte boundary, which the caller's plain loop has reached. Unpacking
    // and packing both work within 16-byte halves, so the pixels are already back in order and
    // need no permute.
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// Two columns, one in each 16-byte half, blended by one multiply-add.
REVERISCAPE_WIDE_TARGET inline __m256i WideTwo(const uint16_t* lanes, const int* from,
                                               const uint32_t* shares, int at) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8 * from[at]));
  const __m128i second =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8 * from[at + 1]));
  const __m256i taps = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
  // Each column has four copies of its shares, one for each channel, so these eight values cover
  // columns at and at + 1.
  const __m256i share = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + 4 * at));
  // Each multiply-add gives one channel as a 32-bit sum: values 100 and 200 with w = 64 make 100 *
  // 192 + 200 * 64 = 32000, and the shift leaves 125.
  return _mm256_srli_epi32(_mm256_madd_epi16(taps, share), 8);
}

// Eight columns a step.
REVERISCAPE_WIDE_TARGET int WideColumns(const uint16_t* lanes, const int* from,
                                        const uint32_t* shares, uint32_t* out, int n) {
  // Packing works within each 16-byte half: the pixels come out as
  // 0 2 4 6 1 3 5 7 and are put back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i p =
        _mm256_packs_epi32(WideTwo(lanes, from, shares, i), WideTwo(lanes, from, shares, i + 2));
    const __m256i q = _mm256_packs_epi32(WideTwo(lanes, from, shares, i + 4),
                                         WideTwo(lanes, from, shares, i + 6));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(p, q), order));
  }
  return i;
}
#endif
}  // namespace

// Pixels are copied singly until out reaches a 16-byte boundary: starting 8 bytes past one, two go
// singly and then four at a time. Only the target must be aligned; the source is loaded unaligned.
void StreamRow(const uint32_t* in, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i < n && !Aligned(out + i); ++i) out[i] = in[i];
  for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), Load(in + i));
#endif
  for (; i < n; ++i) out[i] = in[i];
}

void StreamBlendedRows(const uint32_t* upper, const uint32_t* lower, uint32_t w, uint32_t* out,
                       int n) {
  int i = 0;
#if defined(__SSE2__)
  // Up to a whole line for the stores that bypass the cache.
  const bool wide = WideVectors();
  // A mask for the bytes past a 32- or 16-byte boundary. The wide loop moves on by 32 bytes a
  // step, so the 16-byte stores that follow it are still aligned.
  const uintptr_t line = wide ? 31 : 15;
  for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & line) != 0; ++i)
    out[i] = Blend(upper[i], lower[i], w);
#if defined(REVERISCAPE_WIDE_VECTORS)
  if (wide) i = WideBlendedRows(upper, lower, w, out, i, n);
#endif
  // Four pixels a step, each channel in a 16-bit lane (255 * 256 fits).
  const __m128i wl = _mm_set1_epi16(static_cast<short>(w));
  const __m128i wu = _mm_set1_epi16(static_cast<short>(256 - w));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i u = Load(upper + i), l = Load(lower + i);
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), wu),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), wl)),
                       8);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), wu),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), wl)),
                       8);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = Blend(upper[i], lower[i], w);
}

// Works in two passes: it first lays out every pixel from first to last beside its right
// neighbour, then blends each output column from that layout. Each from[i] must lie in
// first..last, since entries outside that range are not filled in by this call.
void WidenRow(const uint32_t* colour, int first, int last, const int* from, const uint32_t* shares,
              uint32_t* out, int n, std::vector<uint16_t>& pairs) {
  int i = 0;
#if defined(__SSE2__)
  // Each pixel beside the one after it, channel by channel in 16-bit lanes
  // (b, b', g, g', r, r', a, a'): one multiply-add by a column's shares
  // blends all four channels.
  const size_t need = 8 * (static_cast<size_t>(last) + 1);
  // Lanes are indexed by the pixel's own number, not from first, so the size depends on last
  // alone. The scratch never shrinks here, so later rows can reuse it.
  if (pairs.size() < need) pairs.resize(need);
  uint16_t* lanes = pairs.data();
  const __m128i zero = _mm_setzero_si128();
  int c = first;
  // The second load reads up to colour[c + 4], and the bound keeps that at or before last + 1.
  // With first 0 and last 5, one step does pixels 0-3 and the plain loop does 4 and 5.
  for (; c + 4 <= last + 1; c += 4) {
    const __m128i here = Load(colour + c), next = Load(colour + c + 1);
    const __m128i lo = _mm_unpacklo_epi8(here, next), hi = _mm_unpackhi_epi8(here, next);
    __m128i* to = reinterpret_cast<__m128i*>(lanes + 8 * static_cast<size_t>(c));
    _mm_storeu_si128(to, _mm_unpacklo_epi8(lo, zero));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi8(lo, zero));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi8(hi, zero));
    _mm_storeu_si128(to + 3, _mm_unpackhi_epi8(hi, zero));
  }
  for (; c <= last; ++c)
    for (int k = 0; k < 4; ++k) {
      lanes[8 * c + 2 * k] = static_cast<uint16_t>(colour[c] >> 8 * k & 255);
      lanes[8 * c + 2 * k + 1] = static_cast<uint16_t>(colour[c + 1] >> 8 * k & 255);
    }
  auto column = [&](int at) {
    const __m128i sums =
        _mm_madd_epi16(Load(lanes + 8 * static_cast<size_t>(from[at])), Load(shares + 4 * at));
    // Dropping 8 bits rounds down just as Blend does, so the vector columns and the plain ones
    // match.
    return _mm_srli_epi32(sums, 8);
  };
#if defined(REVERISCAPE_WIDE_VECTORS)
  if (WideVectors()) i = WideColumns(lanes, from, shares, out, n);
#endif
  for (; i + 4 <= n; i += 4) {
    const __m128i two = _mm_packs_epi32(column(i), column(i + 1));
    const __m128i more = _mm_packs_epi32(column(i + 2), column(i + 3));
    // After the shift no channel exceeds 255, so neither pack saturates and the values pass
    // through unchanged.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two, more));
  }
#else
  (void)first;
  (void)last;
  (void)pairs;
#endif
  // The upper half of a share is w, which is all Blend needs. Without SSE2 this loop does the
  // whole row.
  for (; i < n; ++i) out[i] = Blend(colour[from[i]], colour[from[i] + 1], shares[4 * i] >> 16);
}

void PickColumns(const uint32_t* colour, const int* from, uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = colour[from[i]];
}

// Streamed stores are weakly ordered and may still wait in write buffers; the fence makes them
// visible before later stores. One call after the last row is enough.
void FinishStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}
