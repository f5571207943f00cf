// The four wall pictures. Each wall's foot is drawn kFootBelowMask pixels
// below the lowest blocked row of its collision mask, so what stops a
// unit is the foot the player sees.
#include <cmath>

#include "pictures.h"
#include "stone.h"

namespace {
constexpr int kFootBelowMask = 12;
constexpr int kFaceHeight = 62;   // the upright face
constexpr int kWalkway = 6;       // the wall's top, seen from above
constexpr int kMerlonHeight = 9;  // battlements above the walkway
constexpr float kMerlonPitch = 16, kMerlonWidth = 9;

int RoundThird(int i) { return (i + 1) / 3; }  // Round(i / 3), halves never occur

// foot(x): lowest opaque row of column x; slope: rows the foot climbs per
// column (smooth, for laying the stone courses).
template <class Foot>
Canvas DrawWall(Foot foot, float slope, float light, int seed) {
  Canvas c(128, 128);
  const float along = std::sqrt(1 + slope * slope);
  for (int x = 0; x < 128; ++x) {
    const int bottom = foot(x);
    const float u = x * along;
    const float smoothFoot = bottom + 0.0f;
    const int faceTop = bottom - kFaceHeight;
    const int walkTop = faceTop - kWalkway;
    const float m = std::fmod(u + 200 * kMerlonPitch, kMerlonPitch);
    const bool merlon = m < kMerlonWidth;
    for (int y = walkTop - kMerlonHeight; y <= bottom; ++y) {
      if (y < 0) continue;
      Rgb col;
      if (y > faceTop) {
        float v = smoothFoot - y;
        col = StoneAt(u, v, seed, light);
        float fromFoot = bottom - y;
        if (fromFoot < 5) col = col * (0.7f + 0.06f * fromFoot);  // shade where it meets the ground
        // A little moss along the foot.
        float moss = PeriodicNoise(u * 0.25f, v * 0.25f, 32, seed + 9);
        if (fromFoot < 10 && moss > 0.62f + fromFoot * 0.02f)
          col = Mix(col, Rgb{70, 104, 40}, 0.6f);
      } else if (y > walkTop) {
        // The walkway: lighter flagstones seen from above, a dark inner edge.
        col = StoneAt(u, (faceTop - y) * 2.5f, seed + 5, light * 1.22f, 16, 12);
        if (y == walkTop + 1) col = col * 0.6f;
      } else {
        if (!merlon) continue;
        const int fromTop = y - (walkTop - kMerlonHeight);
        if (fromTop < 3)
          col = StoneAt(u, 40.f + fromTop, seed + 6, light * 1.28f, 30, kMerlonPitch);
        else
          col = StoneAt(u, float(walkTop - y) + 100, seed + 7, light * 0.98f, 5, kMerlonWidth);
        if (m < 1 || m > kMerlonWidth - 1) col = col * 0.75f;
      }
      c.Set(x, y, col);
    }
    // The very foot: one dark line where stone meets grass.
    c.Set(x, bottom, c.At(x, bottom) * 0.65f);
  }
  return c;
}
}  // namespace

Canvas DrawFaceWall() {
  return DrawWall([](int) { return 113 + kFootBelowMask; }, 0, 1.0f, 11);
}

// Blocked where j + Round(i/3) is 112 or 113: lowest blocked row 113 - Round(i/3).
Canvas DrawRightWall() {
  return DrawWall([](int x) { return 113 - RoundThird(x) + kFootBelowMask; }, -1.f / 3, 0.86f, 23);
}

// Blocked where j - Round(i/3) is 69 or 70: lowest blocked row 70 + Round(i/3).
Canvas DrawLeftWall() {
  return DrawWall([](int x) { return 70 + RoundThird(x) + kFootBelowMask; }, 1.f / 3, 1.06f, 37);
}

// The end of a wall: a narrow upright strip, stone all the way down, with
// no pixel of the colour key.
Canvas DrawSideStrip() {
  Canvas c(8, 173);
  for (int y = 0; y < 173; ++y)
    for (int x = 0; x < 8; ++x) {
      Rgb col =
          y < 6 ? StoneAt(x, 300.f - y, 51, 1.25f, 30, 8) : StoneAt(x, 172.f - y, 53, 1.0f, 8, 8);
      if (x == 0 || x == 7) col = col * 0.7f;
      if (y == 172) col = col * 0.65f;
      c.Set(x, y, col);
    }
  return c;
}
