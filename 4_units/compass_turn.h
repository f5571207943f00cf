#pragma once
// The compass frame (0 up, then clockwise in eighths) that points from the
// hero toward the enemy. With both on the same point there is no direction,
// and the needle keeps the frame it shows (`current`).
#include <cstdint>

int32_t CompassFrame(double heroX, double heroY, double enemyX, double enemyY, int32_t current);

// The frame for r, the cosine of the angle between straight up and the way
// to the enemy, with the enemy to the right (frames 0 to 3) or to the left
// or straight above or below (frames 7 down to 4).
int32_t CompassSector(double r, bool enemyToTheRight);
