// Where the canvas lands in windows of every kind of size, and the mapping
// between window and canvas pixels that drawing and the mouse share.
#include <gtest/gtest.h>

#include "1_platform/canvas_layout.h"

namespace {
constexpr int kW = 641, kH = 501;  // menu strip plus picture

TEST(CanvasLayout, WholeFactorWheneverTwiceFitsElseTheLargestFit) {
  struct Case {
    int windowW, windowH;
    int left, top, width, height, factor;
  };
  const Case cases[] = {
      {1920, 1080, 318, 39, 1282, 1002, 2},  // centred on an even column
      {1282, 1002, 0, 0, 1282, 1002, 2},     // exactly twice
      {2560, 1600, 318, 48, 1923, 1503, 3},
      {3840, 2160, 638, 78, 2564, 2004, 4},
      {1281, 1002, 0, 0, 1281, 1001, 0},  // a pixel short of twice: fitted
      {1280, 800, 128, 0, 1023, 800, 0},
      {641, 501, 0, 0, 641, 501, 1},
      {1000, 501, 179, 0, 641, 501, 1},
      {640, 480, 13, 0, 614, 480, 0},  // smaller than the canvas: shrunk
      {300, 1000, 0, 383, 300, 234, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {-5, 100, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CanvasLayout l = FitCanvas(kW, kH, c.windowW, c.windowH);
    SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.wholeFactor, c.factor);
  }
}

// Every window pixel on the canvas shows exactly one canvas pixel; each
// canvas pixel's first window pixel maps back to it; off the canvas maps
// outside it; with a whole factor every canvas pixel is that many wide.
TEST(CanvasLayout, WindowAndCanvasPixelsMapBothWays) {
  const int sizes[][2] = {{1920, 1080}, {1280, 800},  {641, 501},
                          {640, 480},   {2560, 1600}, {300, 1000}};
  for (const auto& s : sizes) {
    const CanvasLayout l = FitCanvas(kW, kH, s[0], s[1]);
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    EXPECT_EQ(l.WindowX(0), l.left);
    EXPECT_EQ(l.WindowX(kW), l.left + l.width);
    EXPECT_EQ(l.WindowY(kH), l.top + l.height);
    // A shrunk canvas drops some pixels; a grown one shows each at least once.
    for (int c = 0; c < kW; ++c) {
      const int span = l.WindowX(c + 1) - l.WindowX(c);
      if (l.wholeFactor) {
        ASSERT_EQ(span, l.wholeFactor);
      }
      ASSERT_GE(span, l.width >= kW ? 1 : 0);
      if (span == 0) continue;
      ASSERT_EQ(l.CanvasX(l.WindowX(c)), c);
      ASSERT_EQ(l.CanvasX(l.WindowX(c + 1) - 1), c);
    }
    for (int c = 0; c < kH; ++c)
      if (l.WindowY(c + 1) > l.WindowY(c)) {
        ASSERT_EQ(l.CanvasY(l.WindowY(c)), c);
      }
    EXPECT_LT(l.CanvasX(l.left - 1), 0);
    EXPECT_LT(l.CanvasY(l.top - 1), 0);
    EXPECT_GE(l.CanvasX(l.left + l.width), kW);
    EXPECT_GE(l.CanvasY(l.top + l.height), kH);
  }
}

// The modes part only below twice the canvas; whole stays one to one with
// wider borders, and like the others shrinks a canvas that does not fit.
TEST(CanvasLayout, ScaleModesDifferOnlyBelowTwice) {
  using enum ScaleMode;
  struct Case {
    int windowW, windowH;
    ScaleMode mode;
    int left, top, width, height, factor;
    bool smooth;
  };
  const Case cases[] = {
      {1280, 800, Nearest, 128, 0, 1023, 800, 0, false},
      {1280, 800, Sharp, 128, 0, 1023, 800, 0, true},
      {1280, 800, Whole, 319, 149, 641, 501, 1, false},
      {1281, 1002, Whole, 320, 250, 641, 501, 1, false},
      {1920, 1080, Nearest, 318, 39, 1282, 1002, 2, false},
      {1920, 1080, Sharp, 318, 39, 1282, 1002, 2, false},
      {1920, 1080, Whole, 318, 39, 1282, 1002, 2, false},
      {2560, 1600, Sharp, 318, 48, 1923, 1503, 3, false},
      {641, 501, Sharp, 0, 0, 641, 501, 1, false},
      {640, 480, Sharp, 13, 0, 614, 480, 0, true},
      {640, 480, Whole, 13, 0, 614, 480, 0, false},
  };
  for (const Case& c : cases) {
    const CanvasLayout l = FitCanvas(kW, kH, c.windowW, c.windowH, c.mode);
    SCOPED_TRACE(testing::Message()
                 << c.windowW << "x" << c.windowH << " " << ScaleModeName(c.mode));
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.wholeFactor, c.factor);
    EXPECT_EQ(l.smooth, c.smooth);
  }
}

TEST(CanvasLayout, FirstWindowIsTheLargestWholeMultipleThatFits) {
  struct Case {
    int spaceW, spaceH, w, h;
  };
  const Case cases[] = {
      {1904, 1032, 1282, 1002}, {1264, 752, 641, 501}, {1924, 1503, 1923, 1503},
      {641, 501, 641, 501},     {600, 400, 511, 400},  {0, 0, kW, kH},
  };
  for (const Case& c : cases) {
    const PixelSize s = LargestWholeMultiple(kW, kH, c.spaceW, c.spaceH);
    EXPECT_EQ(s.w, c.w) << c.spaceW << "x" << c.spaceH;
    EXPECT_EQ(s.h, c.h) << c.spaceW << "x" << c.spaceH;
  }
}
}  // namespace
