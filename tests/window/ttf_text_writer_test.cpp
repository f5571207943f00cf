// The overlay's text on the 16-bit back surface: white, clear background,
// top-left at the given pixel, clipped at every edge.
#include "shell/sdl/ttf_text_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
struct Box {
  // Starts inside out, so the first differing pixel sets all four sides. They are inclusive, and
  // mean nothing while count is 0.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};

// The bounding box of pixels that differ from the fill colour.
Box Changed(const Surface16& s, uint16_t fill) {
  Box b;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) != fill) {
        ++b.count;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

class OverlayText : public ::testing::Test {
 protected:
  // Declared before the writer, so it is built first and destroyed last.
  TtfLibrary ttf;
  TtfTextWriter writer;
  Surface16 surface;
};

TEST_F(OverlayText, WritesWhiteFromTheGivenTopLeftOnAClearBackground) {
  const uint16_t grass = Rgb565(40, 120, 40);
  surface.Fill(grass);
  writer.TextOut(surface, 500, 24, "frags: 15 0");
  const Box b = Changed(surface, grass);
  ASSERT_GT(b.count, 50);
  EXPECT_GE(b.left, 500);
  EXPECT_LE(b.left, 503);
  EXPECT_GE(b.top, 24);
  EXPECT_LE(b.bottom, 24 + writer.LineHeight());
  // Both rows are inclusive: a box from 24 to 47 differs by 23 and fills exactly 24 rows.
  EXPECT_LT(b.bottom - b.top, 24);  // the next line starts 24 pixels lower
  // Glyph edges may blend with the grass, so only fully white pixels count here.
  int solid = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x) solid += surface.At(x, y) == 0xFFFF;
  EXPECT_GT(solid, 20);
}

TEST_F(OverlayText, ClipsAtEveryEdge) {
  struct Case {
    int x, y;
  };
  // Negative positions cut the text at the left or top, large ones at the right or bottom; the
  // last three may leave nothing to see.
  for (const Case c : {Case{-30, 0}, Case{620, 10}, Case{0, -8}, Case{300, 470}, Case{700, 0},
                       Case{0, 500}, Case{-1000, -1000}}) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    surface.Fill(0);
    writer.TextOut(surface, c.x, c.y, "Time mode: Real time");
    const Box b = Changed(surface, 0);
    if (b.count == 0) continue;  // wholly outside
    // At x = 620 the bound is 620, so clipping may not push the text left to make it fit; at x =
    // -30 it is 0, the surface's own edge.
    EXPECT_GE(b.left, std::max(0, c.x));
    EXPECT_GE(b.top, std::max(0, c.y));
  }
}

TEST_F(OverlayText, KeepsRenderedStringsWithinItsBound) {
  surface.Fill(0);
  // An empty string must be accepted and change no pixel.
  writer.TextOut(surface, 0, 0, "");
  EXPECT_EQ(Changed(surface, 0).count, 0);
  // Each number makes a new string, "FPS: 0" to "FPS: 199", so the writer meets 200 different
  // texts before its count is checked.
  for (int fps = 0; fps < 200; ++fps) writer.TextOut(surface, 0, 0, "FPS: " + std::to_string(fps));
  EXPECT_LE(writer.CachedCount(), TtfTextWriter::kCacheLimit);
}
}  // namespace
