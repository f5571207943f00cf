#include "stone.h"

#include <cmath>

Rgb StoneAt(float u, float v, int seed, float light, float courseHeight, float stoneLength) {
  const int course = int(std::floor(v / courseHeight));
  const float inCourse = v - course * courseHeight;  // 0 at the course's lower joint
  // Each course is shifted by half a stone so joints never line up.
  const float shifted = u + (course & 1) * stoneLength * 0.5f + Hash01(course, 7, seed) * 3;
  const int stone = int(std::floor(shifted / stoneLength));
  const float inStone = shifted - stone * stoneLength;
  const float tint = Hash01(stone, course, seed) - 0.5f;
  const float warm = Hash01(stone, course, seed + 1) - 0.5f;
  Rgb base{120 + 26 * tint + 10 * warm, 114 + 24 * tint, 104 + 22 * tint - 8 * warm};
  // Rough surface.
  float grain = PeriodicNoise(u * 0.5f, v * 0.5f, 64, seed + 3) - 0.5f;
  base = base * (1 + 0.16f * grain);
  // Mortar joints and a bevel: lit top edge, shaded lower edge.
  if (inCourse < 1.0f || inStone < 1.0f)
    base = Rgb{70, 66, 62};
  else if (inCourse > courseHeight - 2.0f)
    base = base * 1.16f;
  else if (inCourse < 2.0f)
    base = base * 0.8f;
  else if (inStone < 2.0f)
    base = base * 1.08f;
  else if (inStone > stoneLength - 1.5f)
    base = base * 0.86f;
  return base * light;
}
