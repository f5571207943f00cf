#pragma once
// Coursed stonework shared by the walls, the side strip and the castle:
// colour of the wall face at a point given in wall coordinates.
#include "canvas.h"

// u runs along the wall, v upwards from its foot, both in pixels. `seed`
// varies the stones between pieces; `light` scales the face's brightness.
Rgb StoneAt(float u, float v, int seed, float light, float courseHeight = 8,
            float stoneLength = 15);
