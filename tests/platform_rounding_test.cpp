/*
 * Pins down the conversions from double to whole numbers: Round goes to the nearest with ties to
 * even, Trunc drops the fraction, and ClampToInt32 narrows a 64-bit value. Input that does not fit
 * ends at the nearest limit of the type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "1_platform/rounding.h"

TEST(Rounding, RoundGoesToNearestWithHalvesToEven) {
  struct Case {
    double x;
    int64_t want;
  };
  // The long decimals are the doubles right next to 0.5 and 2.5. Adding 0.5 and rounding down
  // would turn 0.49999999999999994 into 1, because the sum itself rounds up to 1.0.
  const Case cases[] = {{0.5, 0},
                        {1.5, 2},
                        {2.5, 2},
                        {-0.5, 0},
                        {-1.5, -2},
                        {-2.5, -2},
                        {86.5, 86},
                        {87.5, 88},
                        {0.49999999999999994, 0},
                        {-0.49999999999999994, 0},
                        {2.5000000000000004, 3},
                        {-2.5000000000000004, -3},
                        {1.4, 1},
                        {-1.6, -2},
                        {0.0, 0},
                        {-0.0, 0},
                        {4503599627370497.0, 4503599627370497},  // 2^52 + 1, already whole
                        {-4503599627370497.0, -4503599627370497}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.x), c.want) << c.x;
}

TEST(Rounding, TruncGoesTowardZero) {
  struct Case {
    double x;
    int64_t want;
  };
  const Case cases[] = {{0.7, 0},   {-0.5, 0},    {-0.99, 0},   {1.9, 1},
                        {-1.9, -1}, {640.9, 640}, {641.0, 641}, {-641.2, -641}};
  for (const Case& c : cases) EXPECT_EQ(Trunc(c.x), c.want) << c.x;
}

TEST(Rounding, OutOfRangeValuesSaturateInsteadOfMisbehaving) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Round(inf), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Trunc(-inf), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Round(1e300), std::numeric_limits<int64_t>::max());
  // Not-a-number has no nearest limit, so it becomes 0.
  EXPECT_EQ(Trunc(std::nan("")), 0);
  // 2 to the power 40 is cut to the 32-bit limit; keeping just its low 32 bits would give 0.
  EXPECT_EQ(ClampToInt32(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ClampToInt32(-(int64_t{1} << 40)), std::numeric_limits<int32_t>::min());
}
