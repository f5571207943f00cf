// The overlay's blend toward white, by tables and eight pixels at a time,
// against the plain per-channel division it replaces.
#include <gtest/gtest.h>

#include <cstdint>

#include "5_shell/sdl/blend_toward_white.h"

namespace {
// Splits a 5-6-5 pixel and moves each channel toward its maximum by a/255, with 127 added to round
// to the nearest. Black at a = 128 gives (31 * 128 + 127) / 255 = 16 for red and blue and 32 for
// green: 0x8410.
uint16_t DividingBlend(uint16_t dst, unsigned a) {
  if (a >= 255) return 0xFFFF;
  unsigned r = dst >> 11, g = (dst >> 5) & 0x3F, b = dst & 0x1F;
  r += ((31 - r) * a + 127) / 255;
  g += ((63 - g) * a + 127) / 255;
  b += ((31 - b) * a + 127) / 255;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

TEST(BlendTowardWhite, EveryPixelAndCoverageGivesWhatDividingGives) {
  // Mismatches are counted and checked once at the end, as the loops cover 256 * 65536 pairs for
  // each function.
  int64_t wrongOne = 0, wrongEight = 0;
  for (unsigned a = 0; a < 256; ++a) {
    uint16_t alpha[8];
    for (uint16_t& v : alpha) v = static_cast<uint16_t>(a);
    for (unsigned first = 0; first < 65536; first += 8) {
      uint16_t eight[8];
      for (unsigned i = 0; i < 8; ++i) {
        const auto dst = static_cast<uint16_t>(first + i);
        eight[i] = dst;
        wrongOne += BlendTowardWhite(dst, static_cast<uint8_t>(a)) != DividingBlend(dst, a);
      }
      BlendEightTowardWhite(eight, alpha);
      for (unsigned i = 0; i < 8; ++i)
        wrongEight += eight[i] != DividingBlend(static_cast<uint16_t>(first + i), a);
    }
  }
  EXPECT_EQ(wrongOne, 0);
  EXPECT_EQ(wrongEight, 0);
}

TEST(BlendTowardWhite, EightLanesTakeEachTheirOwnCoverage) {
  uint16_t dst[8] = {0, 0x1234, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0x0001};
  const uint16_t alpha[8] = {0, 1, 64, 127, 128, 200, 254, 255};
  uint16_t expected[8];
  // Worked out first, because the blend overwrites dst in place.
  for (int i = 0; i < 8; ++i) expected[i] = DividingBlend(dst[i], alpha[i]);
  BlendEightTowardWhite(dst, alpha);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], expected[i]) << "lane " << i;
}
}  // namespace
