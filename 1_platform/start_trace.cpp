/*
 * Prints one wall-clock line to standard error per call, provided the environment variable was
 * already set when the first call looked for it.
 */
#include "1_platform/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

void StartStep(const char* step) {
  static const bool enabled = std::getenv("REVERISCAPE_START_TRACE") != nullptr;
  if (!enabled) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::fprintf(stderr, "reveriscape: start: %s at %lld ns\n", step, static_cast<long long>(ns));
}
