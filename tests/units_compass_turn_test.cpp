// The compass against the library maths it replaced (hypot and acos of the C
// library the golden runs were recorded with). tools/compass_check runs the
// same comparison over every whole-number offset of a large box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "1_platform/rounding.h"
#include "4_units/compass_turn.h"
#include "tools/compass_check/library_compass.h"

namespace {

// Other C libraries round acos and hypot their own way; only glibc's
// results are the ones the game was pinned with.
bool PinnedLibrary() {
#ifdef __GLIBC__
  return true;
#else
  return false;
#endif
}

TEST(CompassTurn, EachBoundBelongsToTheFrameNearerStraightUp) {
  struct Case {
    double bound;
    bool right;
    int32_t atOrAbove, below;
  } const cases[] = {
      {0x1.cc030a28f19f7p-1, true, 0, 1},  {0x1.a53c4cc1c7ce3p-3, true, 1, 2},
      {-0x1.4a9851bf5597p-1, true, 2, 3},  {0x1.cc030a28f19f9p-1, false, 7, 6},
      {0x1.a53c4cc1c7ccbp-3, false, 6, 5}, {-0x1.4a9851bf5596ap-1, false, 5, 4},
  };
  for (const Case& c : cases) {
    const double below = std::nextafter(c.bound, -2.0);
    EXPECT_EQ(CompassSector(c.bound, c.right), c.atOrAbove) << c.bound;
    EXPECT_EQ(CompassSector(below, c.right), c.below) << c.bound;
    if (!PinnedLibrary()) continue;
    // The library formula steps at exactly these points.
    const double a = std::acos(c.bound), b = std::acos(below);
    EXPECT_EQ(c.right ? Round(1.1 * a) : Round(7 - 1.1 * a), c.atOrAbove) << c.bound;
    EXPECT_EQ(c.right ? Round(1.1 * b) : Round(7 - 1.1 * b), c.below) << c.bound;
  }
  // Straight up, to the side and down, and past the ends of the range.
  EXPECT_EQ(CompassSector(1, true), 0);
  EXPECT_EQ(CompassSector(1, false), 7);
  EXPECT_EQ(CompassSector(0, true), 2);
  EXPECT_EQ(CompassSector(0, false), 5);
  EXPECT_EQ(CompassSector(-1, true), 3);
  EXPECT_EQ(CompassSector(-1, false), 4);
  EXPECT_EQ(CompassSector(std::nextafter(1.0, 2.0), true), 0);
  EXPECT_EQ(CompassSector(std::nextafter(-1.0, -2.0), false), 4);
}

// Every offset near the hero, and long bands out to the corners of a
// 12000 by 6000 box: the frame the library maths gave.
TEST(CompassTurn, SameFramesAsTheLibraryMathsOverBandsOfOffsets) {
  if (!PinnedLibrary()) GTEST_SKIP() << "not the C library the game was pinned with";
  int differing = 0;
  auto check = [&](double dx, double dy) {
    // A hero at its start point; dy counts upward.
    const double hx = 168, hy = 331, ex = hx + dx, ey = hy - dy;
    const int32_t was = LibraryFrame(hx, hy, ex, ey, -1), now = CompassFrame(hx, hy, ex, ey, -1);
    if (was != now && ++differing <= 10)
      ADD_FAILURE() << "offset " << dx << ", " << dy << ": " << now << " instead of " << was;
  };
  for (int dx = -400; dx <= 400; ++dx)
    for (int dy = -400; dy <= 400; ++dy) check(dx, dy);
  for (int d : {-3000, -2999, -1, 1, 2999, 3000})
    for (int dx = -6000; dx <= 6000; ++dx) check(dx, d);
  for (int d : {-6000, -5999, -1, 0, 1, 5999, 6000})
    for (int dy = -3000; dy <= 3000; ++dy) check(d, dy);
  // The offsets of the box whose direction lies nearest a sector bound.
  check(3439, -2908);
  check(-3439, -2908);
  EXPECT_EQ(differing, 0);
}

}  // namespace
