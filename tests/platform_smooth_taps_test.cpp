// Sharp scaling's taps along one side: the blocks of the next whole factor
// stretched linearly, the canvas's edge pixels alone at the screen's edges,
// and the mouse's canvas pixel the one that gives each screen pixel most
// of its colour.
#include <gtest/gtest.h>

#include <vector>

#include "1_platform/canvas_layout.h"
#include "1_platform/smooth_taps.h"

namespace {
TEST(SmoothTaps, OneAndAHalfTimesBlendsEveryOtherBlockEdge) {
  // Four pixels on six: twice is eight, stretched to six. Pixel centres in
  // the grown row fall at 0.83, 2.5, 4.17 ... of 8: inside a block, on an
  // edge (half each), inside, inside, on an edge, inside.
  const std::vector<SmoothTap> taps = SmoothTaps(4, 6);
  const int want[][2] = {{0, 0}, {0, 128}, {1, 0}, {2, 0}, {2, 128}, {3, 0}};
  ASSERT_EQ(taps.size(), 6u);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(taps[x].first, want[x][0]) << "screen pixel " << x;
    EXPECT_EQ(taps[x].weight, want[x][1]) << "screen pixel " << x;
  }
}

TEST(SmoothTaps, PrescaleIsTheFirstWholeFactorThatReachesTheScreen) {
  EXPECT_EQ(SmoothPrescale(641, 1023), 2);
  EXPECT_EQ(SmoothPrescale(641, 1282), 2);
  EXPECT_EQ(SmoothPrescale(641, 1283), 3);
  EXPECT_EQ(SmoothPrescale(641, 641), 1);
  EXPECT_EQ(SmoothPrescale(641, 500), 1);
  EXPECT_EQ(SmoothPrescale(0, 500), 1);
  EXPECT_TRUE(SmoothTaps(0, 10).empty());
  EXPECT_TRUE(SmoothTaps(10, 0).empty());
}

// Over many sizes, growing and shrinking: taps move forward only, never
// reach past the canvas, blend only two neighbours, and a grown canvas's
// first and last screen pixels show its edge pixels alone (nothing of the
// border is blended in). The layout's mapping (the mouse's) names the tap
// with the larger share.
TEST(SmoothTaps, EdgesAloneAndTheMouseOnTheLargerShare) {
  const int sizes[][2] = {{641, 1023}, {501, 800}, {641, 1281}, {501, 1001}, {641, 700}, {501, 545},
                          {641, 614},  {501, 480}, {641, 300},  {7, 13},     {3, 5},     {1, 1}};
  for (const auto& s : sizes) {
    const int canvas = s[0], screen = s[1];
    SCOPED_TRACE(testing::Message() << canvas << " on " << screen);
    const std::vector<SmoothTap> taps = SmoothTaps(canvas, screen);
    CanvasLayout l;
    l.canvasW = canvas;
    l.width = screen;
    if (screen > canvas) {
      EXPECT_EQ(taps.front().first, 0);
      EXPECT_EQ(taps.front().weight, 0);
      EXPECT_EQ(taps.back().first, canvas - 1);
      EXPECT_EQ(taps.back().weight, 0);
    }
    for (int x = 0; x < screen; ++x) {
      const SmoothTap& t = taps[x];
      ASSERT_GE(t.first, 0);
      ASSERT_LT(t.first, canvas);
      ASSERT_GE(t.weight, 0);
      ASSERT_LT(t.weight, 256);
      if (t.weight > 0) {
        ASSERT_LT(t.first + 1, canvas);
      }
      if (x > 0) {
        ASSERT_GE(t.first, taps[x - 1].first);
      }
      const int mouse = l.CanvasX(x);
      if (mouse == t.first) {
        ASSERT_LE(t.weight, 128) << "screen pixel " << x;
      } else {
        ASSERT_EQ(mouse, t.first + 1) << "screen pixel " << x;
        ASSERT_GE(t.weight, 128) << "screen pixel " << x;
      }
    }
  }
}
}  // namespace
