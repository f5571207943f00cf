/*
 * Steps one shared 32-bit seed by a linear congruential rule, with a single mutex guarding both
 * the seed and the replaceable source that ReseedRandom draws a new seed from.
 */
#include "world/random.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex g_random_mutex;
uint32_t g_seed = 0;

uint32_t CounterLow32() {
  auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ns));
}
std::function<uint32_t()> g_reseed_source = CounterLow32;
}  // namespace

int32_t RandomBelow(int32_t n) {
  std::lock_guard lock(g_random_mutex);
  g_seed = g_seed * 134775813u + 1u;
  if (n <= 0) return 0;
  // Scales the seed to the range: seed 0x80000000 with n = 10 gives 5.
  uint64_t product = static_cast<uint64_t>(g_seed) * static_cast<uint64_t>(n);
  return static_cast<int32_t>(product >> 32);
}

void ReseedRandom() {
  std::function<uint32_t()> source;
  {
    std::lock_guard lock(g_random_mutex);
    source = g_reseed_source;
  }
  // Called unlocked, since the mutex is not recursive and a source may use these functions itself.
  uint32_t value = source ? source() : CounterLow32();
  std::lock_guard lock(g_random_mutex);
  g_seed = value;
}

uint32_t RandomSeed() {
  std::lock_guard lock(g_random_mutex);
  return g_seed;
}

void SetRandomSeed(uint32_t seed) {
  std::lock_guard lock(g_random_mutex);
  g_seed = seed;
}

void SetReseedSource(std::function<uint32_t()> source) {
  std::lock_guard lock(g_random_mutex);
  g_reseed_source = source ? std::move(source) : std::function<uint32_t()>(CounterLow32);
}
