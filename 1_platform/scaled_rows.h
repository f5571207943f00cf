#pragma once
// Row kernels of the fractional scales, each with an SSE2 path and a plain
// one that give the same pixels. Rows written into the screen go there with
// streamed stores: the display server reads them, not us, so they need not
// pass through our caches (nor have each line fetched before it is written).
#include <cstdint>
#include <vector>

// a * (256 - w) + b * w, over 256 and rounded down, in each of the four
// 8-bit channels: two channels a multiply, with room between them for the
// carries.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const uint32_t ga = ((a >> 8 & 0xFF00FF) * v + (b >> 8 & 0xFF00FF) * w) & 0xFF00FF00;
  return rb | ga;
}

// A column's two shares, out of 256, of the pixel it starts from and of the
// one after: (256 - w) in the low half, w in the high half.
inline uint32_t ColumnShares(uint32_t w) { return (256 - w) | w << 16; }

// n pixels copied into the screen.
void StreamRow(const uint32_t* in, uint32_t* out, int n);
// Two rows blended by one share, w of `lower` out of 256, into the screen.
void StreamBlendedRows(const uint32_t* upper, const uint32_t* lower, uint32_t w, uint32_t* out,
                       int n);
// n screen columns of one row of colours: column i blends colour[from[i]]
// and colour[from[i] + 1] by shares[4 * i] (ColumnShares, four times over).
// colour holds every pixel from[] names and the one after the last;
// `pairs` is scratch, grown as needed.
void WidenRow(const uint32_t* colour, int first, int last, const int* from, const uint32_t* shares,
              uint32_t* out, int n, std::vector<uint16_t>& pairs);
// out[i] = colour[from[i]]: a row of the nearest stretch.
void PickColumns(const uint32_t* colour, const int* from, uint32_t* out, int n);
// Streamed stores are ordered before the server is told to read them.
void FinishStreaming();
