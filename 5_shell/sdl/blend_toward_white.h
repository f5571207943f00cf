#pragma once
// Moving one RGB565 pixel toward white by a glyph's coverage (0 = clear,
// 255 = solid), each channel c becoming c + Round((max - c) * a / 255)
// with halves rounded up. The overlay blends thousands of glyph pixels a
// frame, so the three channels are looked up in small tables made once,
// giving the same value for every pixel and coverage as the division.
#include <array>
#include <cstdint>
#include <cstring>

// (v + 127) / 255 for 0 <= v <= 63 * 255: v + 127 fits in 16 bits, where
// x * 0x8081 >> 23 is x / 255 exactly.
constexpr unsigned RoundedDiv255(unsigned v) { return ((v + 127) * 0x8081u) >> 23; }

// Channel c of `bits` bits after blending with coverage a, for every a, c.
template <int bits>
struct BlendedChannel {
  static constexpr unsigned kMax = (1u << bits) - 1;
  std::array<std::array<uint8_t, kMax + 1>, 256> value{};
  constexpr BlendedChannel() {
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned c = 0; c <= kMax; ++c)
        value[a][c] = static_cast<uint8_t>(c + RoundedDiv255((kMax - c) * a));
  }
};
inline constexpr BlendedChannel<5> kBlended5;
inline constexpr BlendedChannel<6> kBlended6;

// Full coverage gives white through the tables too, so the loop over a
// glyph's pixels needs no branch.
inline uint16_t BlendTowardWhite(uint16_t dst, uint8_t a) {
  return static_cast<uint16_t>((kBlended5.value[a][dst >> 11] << 11) |
                               (kBlended6.value[a][(dst >> 5) & 0x3F] << 5) |
                               kBlended5.value[a][dst & 0x1F]);
}

// Eight pixels at once, the same values as BlendTowardWhite lane by lane:
// (31 - r) * a + 127 and its like stay below 2^14, where t / 255 is
// (t + 1 + (t >> 8)) >> 8, so every step fits a 16-bit lane.
inline void BlendEightTowardWhite(uint16_t* dst, const uint16_t* alpha) {
  using Lanes = uint16_t __attribute__((vector_size(16)));
  Lanes d, a;
  std::memcpy(&d, dst, sizeof d);
  std::memcpy(&a, alpha, sizeof a);
  const Lanes r = d >> 11, g = (d >> 5) & 0x3F, b = d & 0x1F;
  auto moved = [&a](Lanes c, uint16_t max) {
    const Lanes t = (max - c) * a + 127;
    return c + ((t + 1 + (t >> 8)) >> 8);
  };
  const Lanes out = (moved(r, 31) << 11) | (moved(g, 63) << 5) | moved(b, 31);
  std::memcpy(dst, &out, sizeof out);
}
