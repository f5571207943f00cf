/*
 * Pins the first two draws after seeding with 0, which depend on their order, and skips when
 * DISPLAY is unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "world/random.h"

TEST(RandomBelow, FirstDrawsFromSeedZero) {
  SetRandomSeed(0);
  // seed 1 -> high word of 1 * 1000 = 0; seed 134775814 -> (134775814 * 1000) >> 32 = 31
  EXPECT_EQ(RandomBelow(1000), 0);
  EXPECT_EQ(RandomBelow(1000), 31);
}

TEST(WindowSmoke, DisplayIsThere) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  SUCCEED();
}
