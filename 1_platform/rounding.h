#pragma once
// The game's two rounding rules. Every place that turns a position or a
// ratio into a whole number uses one of these and nothing else.
#include <cmath>
#include <cstdint>
#include <limits>

// Nearest whole number, exact halves to the even neighbour. Values beyond
// the 64-bit range (and NaN) saturate instead of invoking undefined
// behaviour; the game never produces them in play.
inline int64_t Round(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (x <= -9.2e18) return std::numeric_limits<int64_t>::min();
  double r = x - std::floor(x);  // fractional part in [0, 1)
  double f = std::floor(x);
  if (r > 0.5) return static_cast<int64_t>(f) + 1;
  if (r < 0.5) return static_cast<int64_t>(f);
  int64_t fi = static_cast<int64_t>(f);
  return (fi % 2 == 0) ? fi : fi + 1;
}

// Toward zero, saturating like Round.
inline int64_t Trunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (x <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

// Draw orders are 32-bit; clamp a rounded value into that range.
inline int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
