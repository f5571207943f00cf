#pragma once
// The compass frame as the game once computed it, with this host's C
// library (hypot and acos): what the golden runs were recorded with. The
// suite's compass test and tools/compass_check hold the game's maths
// against it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "1_platform/rounding.h"

inline int32_t LibrarySector(double r, bool right) {
  const double a = std::acos(r);
  return static_cast<int32_t>(right ? Round(1.1 * a) : Round(7 - 1.1 * a));
}

inline int32_t LibraryFrame(double hx, double hy, double ex, double ey, int32_t current) {
  if (hx == ex && hy == ey) return current;
  double r = 0;
  if (hy != ey) {
    r = (hy - ey) / std::hypot(ex - hx, hy - ey);
    if (!std::isfinite(r)) return current;
    r = std::clamp(r, -1.0, 1.0);
  }
  return LibrarySector(r, hx - ex < 0);
}
