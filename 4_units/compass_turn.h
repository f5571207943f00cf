#pragma once
// The compass frame (0 up, then clockwise in eighths) that points from the
// hero toward the enemy. With both on the same point there is no direction,
// and the needle keeps the frame it shows (`current`).
#include <cstdint>

int32_t CompassFrame(double heroX, double heroY, double enemyX, double enemyY, int32_t current);
