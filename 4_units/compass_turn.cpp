#include "4_units/compass_turn.h"

#include <cmath>

// The compass frame is game state, and every host must show the same one.
// The C libraries' hypot and acos are not correctly rounded and differ from
// host to host, so the compass uses only IEEE 754's basic operations (sums,
// products, quotients, square roots and comparisons), which give the same
// bits everywhere under the strict floating-point model: no fast maths, no
// fused multiply-adds, no x87 extended precision.
//
// The frame is Round(1.1 * arccos r) to the right and Round(7 - 1.1 * arccos r)
// to the left, with halves to the even neighbour. As r falls from 1 to -1 it
// steps at three bounds a side, near cos((k + 0.5) / 1.1). The bounds below
// are the exact points where those formulas, as computed with the C library
// the game was first pinned with, step: each is the smallest r that still
// gets the frame nearer straight up, so r equal to a bound gets that frame.
// The two sides differ by a few last bits because 7 - 1.1 * a rounds apart.

namespace {

// Enemy to the right: r >= bound gives frame 0, 1, 2; below the last, 3.
constexpr double kRightBounds[3] = {
    0x1.cc030a28f19f7p-1,  // 0.89846069097330783: 0 at or above, 1 below
    0x1.a53c4cc1c7ce3p-3,  // 0.20568141905184864: 1 at or above, 2 below
    -0x1.4a9851bf5597p-1,  // -0.64569335423111163: 2 at or above, 3 below
};
// Enemy to the left, straight above or below: frame 7, 6, 5; below the last, 4.
constexpr double kLeftBounds[3] = {
    0x1.cc030a28f19f9p-1,   // 0.89846069097330805: 7 at or above, 6 below
    0x1.a53c4cc1c7ccbp-3,   // 0.20568141905184797: 6 at or above, 5 below
    -0x1.4a9851bf5596ap-1,  // -0.64569335423111096: 5 at or above, 4 below
};

// Beyond these magnitudes the squares would overflow or lose their bits to
// underflow; a power of two brings both offsets back exactly. Positions in
// play are whole numbers far inside, where nothing is scaled.
constexpr double kLarge = 0x1p500, kSmall = 0x1p-500;

}  // namespace

int32_t CompassSector(double r, bool enemyToTheRight) {
  const double* bounds = enemyToTheRight ? kRightBounds : kLeftBounds;
  int32_t steps = 0;  // bounds that r lies below
  while (steps < 3 && !(r >= bounds[steps])) ++steps;
  return enemyToTheRight ? steps : 7 - steps;
}

int32_t CompassFrame(double heroX, double heroY, double enemyX, double enemyY, int32_t current) {
  if (heroX == enemyX && heroY == enemyY) return current;
  // On the same row the enemy lies straight to the side.
  double r = 0;
  if (heroY != enemyY) {
    double dx = enemyX - heroX, dy = heroY - enemyY;
    const double m = std::fmax(std::fabs(dx), std::fabs(dy));
    const double scale = m > kLarge ? 0x1p-600 : m < kSmall ? 0x1p600 : 1;
    dx *= scale;
    dy *= scale;
    // Whole-number offsets below 2^26 square and add exactly, and the square
    // root of an exact sum is correctly rounded: the same bits on any host.
    r = dy / std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(r)) return current;
  }
  return CompassSector(r, heroX - enemyX < 0);
}
