#pragma once
// Whether an enemy at (enemyX, enemyY) is within the hero's weapon reach.
// The box lies on the side the hero faces along X, and on the side away from
// its facing along Y; all four edges are strict.
#include <cstdint>

bool HeroReaches(int32_t facing, double heroX, double heroY, double enemyX, double enemyY);
