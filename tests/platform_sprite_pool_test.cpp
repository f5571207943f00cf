// Sprite memory: blocks of every size handed out, given back and handed out
// again never overlap a block still in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "1_platform/sprite_pool.h"

namespace {
struct Block {
  unsigned char* p;
  size_t size;
  unsigned char fill;
};

TEST(SpritePool, LiveBlocksNeverOverlapAndKeepTheirBytes) {
  std::mt19937 r(3);
  std::vector<Block> live;
  for (int step = 0; step < 20000; ++step) {
    if (!live.empty() && r() % 3 == 0) {
      const size_t i = r() % live.size();
      const Block b = live[i];
      for (size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill) << "block of " << b.size;
      FreeSprite(b.p, b.size);
      live[i] = live.back();
      live.pop_back();
      continue;
    }
    // Sizes around those of the sprite classes, and past the pooled ones.
    const size_t size = 8 + r() % 1100;
    auto* p = static_cast<unsigned char*>(AllocateSprite(size));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    const auto fill = static_cast<unsigned char>(r());
    std::memset(p, fill, size);
    live.push_back({p, size, fill});
  }
  std::sort(live.begin(), live.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
  for (size_t i = 0; i + 1 < live.size(); ++i) EXPECT_LE(live[i].p + live[i].size, live[i + 1].p);
  for (const Block& b : live) {
    for (size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill);
    FreeSprite(b.p, b.size);
  }
}
}  // namespace
