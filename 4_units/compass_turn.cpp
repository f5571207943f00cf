#include "4_units/compass_turn.h"

#include <algorithm>
#include <cmath>

#include "1_platform/rounding.h"

int32_t CompassFrame(double heroX, double heroY, double enemyX, double enemyY, int32_t current) {
  if (heroX == enemyX && heroY == enemyY) return current;
  // Cosine of the angle between straight up and the way to the enemy; on
  // the same row the enemy lies straight to the side.
  double r = 0;
  if (heroY != enemyY) {
    r = (heroY - enemyY) / std::hypot(enemyX - heroX, heroY - enemyY);
    if (!std::isfinite(r)) return current;
    r = std::clamp(r, -1.0, 1.0);  // guards acos against a last-bit overshoot
  }
  const double angle = std::acos(r);
  // The needle's sectors are deliberately uneven: 1.1 per radian.
  const int64_t frame = heroX - enemyX < 0 ? Round(1.1 * angle) : Round(7 - 1.1 * angle);
  return static_cast<int32_t>(frame);
}
