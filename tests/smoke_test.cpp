#include <gtest/gtest.h>

#include "world/random.h"

TEST(RandomBelow, FirstDrawsFromSeedZero) {
  SetRandomSeed(0);
  // seed 1 -> high word of 1 * 1000 = 0; seed 134775814 -> (134775814 * 1000) >> 32 = 31
  EXPECT_EQ(RandomBelow(1000), 0);
  EXPECT_EQ(RandomBelow(1000), 31);
}
