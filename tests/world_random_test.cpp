/*
 * Checks the shared random generator against a second copy of its rule kept in this file. Setting
 * the seed fixes the whole sequence, and each RandomBelow moves the seed one step and scales it to
 * the range 0 to n - 1. The seed is shared by all threads, so the last test draws from several at
 * once and compares with one sequential run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "2_world/random.h"

namespace {
// The generator's rule, written out again: seed * 134775813 + 1 modulo
// 2^32, then the high word of seed * n.
uint32_t NextSeed(uint32_t seed) {
  return static_cast<uint32_t>((uint64_t{seed} * 134775813u + 1u) & 0xFFFFFFFFu);
}
int32_t Draw(uint32_t& seed, int32_t n) {
  seed = NextSeed(seed);
  // The product needs 64 bits; its high word is below n. Seed 134775814 with n = 1000 gives
  // 134775814000, and divided by 2^32 that is 31.
  return static_cast<int32_t>((uint64_t{seed} * static_cast<uint64_t>(n)) >> 32);
}
}  // namespace

TEST(Random, SequenceFromSeedZero) {
  SetRandomSeed(0);
  struct Case {
    int32_t n, value;
    uint32_t seed;
  };
  const Case cases[] = {{1000, 0, 1u},
                        {1000, 31, 134775814u},
                        {640, 551, 3698175007u},
                        {2, 0, 870078620u},
                        {2147483647, 586093958, 1172187917u},
                        {5, 3, 2884733762u},
                        {100, 31, 1368768587u}};
  for (const Case& c : cases) {
    EXPECT_EQ(RandomBelow(c.n), c.value) << c.n;
    EXPECT_EQ(RandomSeed(), c.seed);
  }
  // The copy takes over the seed where the table ended, so both go on in step from there.
  uint32_t mirror = RandomSeed();
  for (int32_t n : {1, 3, 10, 481, 641, 100000, 2147483647}) {
    for (int i = 0; i < 50; ++i) {
      const int32_t v = RandomBelow(n);
      EXPECT_EQ(v, Draw(mirror, n));
      EXPECT_GE(v, 0);
      EXPECT_LT(v, n);
    }
  }
}

TEST(Random, ReseedTakesTheSourcesValue) {
  SetReseedSource([] { return 0xDEADBEEFu; });
  ReseedRandom();
  EXPECT_EQ(RandomSeed(), 0xDEADBEEFu);
  SetReseedSource(nullptr);  // back to the counter
}

TEST(Random, ConcurrentDrawsLoseNoUpdate) {
  constexpr int kThreads = 4, kEach = 20000;
  SetRandomSeed(12345);
  std::vector<std::vector<int32_t>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread fills only its own vector, so the generator is the one thing they share.
      results[t].reserve(kEach);
      for (int i = 0; i < kEach; ++i) results[t].push_back(RandomBelow(2147483647));
    });
  for (auto& t : threads) t.join();

  // The same draws one after the other: same final seed, and every value of
  // the sequence drawn exactly once (no seed used twice).
  uint32_t seed = 12345;
  std::vector<int32_t> sequential;
  for (int i = 0; i < kThreads * kEach; ++i) sequential.push_back(Draw(seed, 2147483647));
  EXPECT_EQ(RandomSeed(), seed);
  std::vector<int32_t> drawn;
  for (const auto& r : results) drawn.insert(drawn.end(), r.begin(), r.end());
  // Which thread gets which value depends on scheduling, so only the sorted values can be
  // compared.
  std::sort(drawn.begin(), drawn.end());
  std::sort(sequential.begin(), sequential.end());
  EXPECT_EQ(drawn, sequential);
}
