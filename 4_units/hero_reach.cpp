#include "4_units/hero_reach.h"

namespace {

struct ReachBox {
  double left, right, up, down;
};

// Indexed by facing. A hero that has not moved yet (facing 0) is shown
// standing face down, so it strikes as if facing down.
constexpr ReachBox kReach[] = {
    {10, 10, 23, 0},  // 0: not moved yet
    {10, 10, 23, 0},  // 1 down
    {19, 0, 23, 0},   // 2 down-left
    {19, 0, 12, 12},  // 3 left
    {19, 0, 0, 23},   // 4 up-left
    {10, 10, 0, 23},  // 5 up
    {0, 19, 0, 23},   // 6 up-right
    {0, 19, 12, 12},  // 7 right
    {0, 19, 23, 0},   // 8 down-right
};

}  // namespace

bool HeroReaches(int32_t facing, double heroX, double heroY, double enemyX, double enemyY) {
  if (facing < 0 || facing > 8) return false;
  const ReachBox& box = kReach[facing];
  return heroX - box.left < enemyX && enemyX < heroX + box.right && heroY - box.up < enemyY &&
         enemyY < heroY + box.down;
}
