/*
 * Answers whether the AVX2 steps may run: the build, the processor and a run-time switch must all
 * agree.
 */
#include "1_platform/wide_vectors.h"

#include <atomic>

namespace {
std::atomic<bool> allowed{true};
}  // namespace

bool WideVectors() {
#if defined(REVERISCAPE_WIDE_VECTORS)
  static const bool has = __builtin_cpu_supports("avx2");
  return has && allowed.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

void AllowWideVectors(bool allow) { allowed.store(allow, std::memory_order_relaxed); }
