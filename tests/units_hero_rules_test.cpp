/*
 * Checks three rule functions on plain numbers, with no form or game state: the hero's reach, the
 * compass frame and the caption's number text. Each result depends on the arguments alone, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include "4_units/compass_turn.h"
#include "4_units/float_text.h"
#include "4_units/hero_reach.h"

namespace {

// All edges are exclusive: facing 7 reaches dx above 0 and below 19 with dy within 12 either way,
// so (18.9, 11.9) hits and (19, 0) misses. Facing 0 answers like facing 1 here, while 9 and -1
// reach nothing.
TEST(HeroReach, BoxLiesOnTheFacedSideWithStrictEdges) {
  struct Case {
    int32_t facing;
    double dx, dy;  // enemy relative to the hero at (100, 100)
    bool reached;
  } const cases[] = {
      {7, 10, 0, true},    {7, 0, 0, false},    {7, 19, 0, false},  {7, 18.9, 11.9, true},
      {7, 10, 12, false},  {7, 10, -12, false}, {7, -1, 0, false},  {3, -10, 0, true},
      {3, 0, 0, false},    {3, -19, 0, false},  {3, 10, 0, false},  {1, 0, -10, true},
      {1, 0, 10, false},   {1, 0, -23, false},  {1, 9.9, -1, true}, {1, 10, -1, false},
      {5, 0, 10, true},    {5, 0, -10, false},  {5, 0, 23, false},  {2, -10, -10, true},
      {2, 10, -10, false}, {2, -10, 10, false}, {4, -10, 10, true}, {4, -10, -10, false},
      {6, 10, 10, true},   {6, -10, 10, false}, {8, 10, -10, true}, {8, 10, 10, false},
      {0, 0, -10, true},   {0, 0, 10, false},   {9, 0, -10, false}, {-1, 0, -10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeroReaches(c.facing, 100, 100, 100 + c.dx, 100 + c.dy), c.reached)
        << "facing " << c.facing << " enemy at +" << c.dx << ", +" << c.dy;
}

// An enemy exactly above or below counts as left: dx 0 gives 7 or 4, while dx 1 far above gives 0.
TEST(CompassTurn, FramesAroundAHeroAt100x100) {
  struct Case {
    double enemyX, enemyY;
    int32_t frame;
  } const cases[] = {
      {100, 0, 7},
      {200, 0, 1},
      {200, 99, 2},
      {200, 200, 3},
      {100, 200, 4},
      {0, 200, 4},
      {0, 101, 5},
      {0, 0, 6},
      {101, 0, 0},
      {660, 30, 2},
      // Same row: straight to the side.
      {200, 100, 2},
      {0, 100, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompassFrame(100, 100, c.enemyX, c.enemyY, -7), c.frame)
        << c.enemyX << ", " << c.enemyY;
}

TEST(CompassTurn, SamePointKeepsTheNeedleAndNothingLeavesTheFrames) {
  EXPECT_EQ(CompassFrame(100, 100, 100, 100, 3), 3);
  // Squaring 1e300 overflows to infinity, which would make the cosine 0 and the frame 2.
  EXPECT_EQ(CompassFrame(0, 0, 1e300, -1e300, 3), 1);  // up-right, no overflow to a side
  const double huge = 1.7e308;
  for (double ex : {-huge, -1.0, 0.0, 1e-300, huge})
    for (double ey : {-huge, -1.0, 0.0, 1e-300, huge}) {
      // The grid includes the hero's own point, where the last argument, 0, comes back.
      const int32_t f = CompassFrame(0, 0, ex, ey, 0);
      EXPECT_GE(f, 0);
      EXPECT_LE(f, 7);
    }
}

TEST(FloatText, GeneralFormWithFifteenDigits) {
  EXPECT_EQ(FloatText(168), "168");
  EXPECT_EQ(FloatText(-92), "-92");
  EXPECT_EQ(FloatText(0.5), "0.5");
  EXPECT_EQ(FloatText(-0.0), "0");
  // The sum is stored as 0.30000000000000004; fifteen digits round the tail away.
  EXPECT_EQ(FloatText(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatText(123456789012345.0), "123456789012345");
  EXPECT_EQ(FloatText(1.0 / 3), "0.333333333333333");
}

}  // namespace
