// The castle: two round towers with pointed roofs and a gatehouse wall
// between them, on white. Its foot lies just below the band its collision
// mask blocks (rows 181 to 245), at the picture's last rows.
#include <cmath>

#include "pictures.h"
#include "stone.h"

namespace {
constexpr int kSize = 256;
constexpr int kFoot = 255;  // lowest row of the wall between the towers
constexpr float kPi = 3.14159265f;

struct Tower {
  float cx, radius;
};
constexpr Tower kTowers[] = {{46, 40}, {210, 40}};
constexpr int kTowerTop = 72;  // where the battlements' ring sits
constexpr int kRoofApex = 6;
constexpr float kRingDepth = 9;  // half height of the ellipse a circle becomes from above

void DrawCurtain(Canvas& c) {
  const int left = 70, right = 186, top = 118;
  for (int x = left; x < right; ++x) {
    const float m = std::fmod(float(x - left), 16.f);
    const bool merlon = m < 10;
    for (int y = top - 10; y <= kFoot; ++y) {
      Rgb col;
      if (y < top) {
        if (!merlon) continue;
        col = StoneAt(x, 200.f - y, 71, y < top - 7 ? 1.25f : 0.98f, 5, 10);
      } else if (y < top + 6) {
        col = StoneAt(x, (top + 6 - y) * 3.f, 72, 1.2f, 16, 12);  // the wall walk
        if (y == top) col = col * 0.65f;
      } else {
        col = StoneAt(x, float(kFoot - y), 73, 1.0f, 9, 17);
        if (kFoot - y < 4) col = col * (0.72f + 0.07f * (kFoot - y));
      }
      c.Set(x, y, col);
    }
  }
  // The gate: a round-headed arch with a portcullis before dark doors.
  const float gx = 128, archTop = 176, halfWidth = 22;
  for (int y = int(archTop) - 8; y <= kFoot; ++y)
    for (int x = int(gx - halfWidth - 8); x < int(gx + halfWidth + 8); ++x) {
      float dx = x + 0.5f - gx, spring = archTop + halfWidth;  // where the arch starts to curve
      float inner = y + 0.5f < spring ? std::hypot(dx, y + 0.5f - spring) : std::fabs(dx);
      if (inner < halfWidth) {
        Rgb door = Rgb{70, 44, 24} * (0.75f + 0.25f * Hash01(int(dx + 40) / 4, 0, 74));
        if (int(dx + 40) % 8 == 0) door = door * 0.6f;  // planks
        bool bar = int(std::fabs(dx) + 0.5f) % 7 == 3 || (y - int(archTop)) % 9 == 4;
        if (bar) door = Rgb{60, 62, 70};  // the iron grid
        c.Set(x, y, door);
      } else if (inner < halfWidth + 6) {  // voussoirs round the arch
        float a = std::atan2(dx, -(y + 0.5f - spring));
        int block = int(std::floor((a + kPi) / (kPi / 9)));
        Rgb col = Rgb{168, 160, 146} * (0.9f + 0.2f * Hash01(block, 1, 75));
        if (inner > halfWidth + 5) col = col * 0.7f;
        if (y + 0.5f < spring || std::fabs(dx) > halfWidth) c.Set(x, y, col);
      }
    }
  // Two windows above the gate.
  for (int w : {100, 156})
    for (int y = 138; y < 156; ++y)
      for (int x = w - 4; x < w + 4; ++x) {
        float dx = x + 0.5f - w;
        if (y < 142 && dx * dx + (y + 0.5f - 142) * (y + 0.5f - 142) > 16) continue;
        c.Set(x, y, x == w - 4 || y == 138 ? Rgb{40, 30, 26} : Rgb{24, 18, 20});
      }
}

void DrawTower(Canvas& c, const Tower& t) {
  const int left = int(t.cx - t.radius), right = int(t.cx + t.radius);
  for (int x = left; x < right; ++x) {
    const float dx = (x + 0.5f - t.cx) / t.radius;  // -1 .. 1 across the tower
    const float depth = std::sqrt(std::max(0.f, 1 - dx * dx));
    const float angle = std::asin(std::clamp(dx, -1.f, 1.f));
    const float light = 0.55f + 0.55f * std::max(0.f, std::cos(angle + 0.7f)) + 0.1f * depth;
    const int foot = int(kFoot - 6 + std::lround(kRingDepth * 0.7f * depth));
    const int ringTop = int(kTowerTop + kRingDepth * depth);
    const float u = angle * t.radius * 1.2f;
    for (int y = ringTop; y <= std::min(foot, kSize - 1); ++y) {
      Rgb col = StoneAt(u + 400, float(foot - y), 81 + int(t.cx), light, 8, 13);
      if (foot - y < 4) col = col * (0.72f + 0.07f * (foot - y));
      c.Set(x, y, col);
    }
    // Battlements round the top: merlons spaced by angle.
    const bool merlon = std::fmod(u + 1000, 14.f) < 8;
    for (int y = ringTop - 12; y < ringTop; ++y)
      if (merlon || y >= ringTop - 3)
        c.Set(x, y, StoneAt(u, 300.f - y, 82, light * 1.05f, 5, 8));
      else
        c.Set(x, y, StoneAt(u + 7, 300.f - y, 84, 0.45f, 5, 8));  // the far side of the ring
    // Arrow slits down the front.
    for (float slit : {-0.45f, 0.3f})
      if (std::fabs(dx - slit) < 0.045f)
        for (int y = ringTop + 40; y < ringTop + 58; ++y)
          c.Set(x, y + (slit > 0 ? 46 : 0), {22, 18, 20});
    // The conical roof: red tiles, shaded round the cone.
    const float roofBase = kTowerTop - 8 + kRingDepth * depth * 0.6f;
    const float half = t.radius * 0.98f;
    for (int y = kRoofApex; y < int(roofBase); ++y) {
      float widthHere = half * (y - kRoofApex) / (roofBase - kRoofApex + 0.01f) * 1.08f;
      float off = std::fabs(x + 0.5f - t.cx);
      if (off > widthHere) continue;
      float along = (x + 0.5f - t.cx) / std::max(widthHere, 0.5f);
      float shade =
          0.55f + 0.55f * std::max(0.f, std::cos(std::asin(std::clamp(along, -1.f, 1.f)) + 0.7f));
      int tileRow = (y - kRoofApex) / 5;
      bool joint =
          (y - kRoofApex) % 5 == 0 || std::fmod(along * 8 + (tileRow & 1) * 0.5f + 8, 1.f) < 0.12f;
      Rgb tile =
          Rgb{168, 52, 40} * shade * (0.92f + 0.16f * Hash01(tileRow, int(along * 8 + 8), 83));
      if (joint) tile = tile * 0.7f;
      c.Set(x, y, tile);
    }
  }
}

void Outline(Canvas& c) {
  Canvas copy = c;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (!copy.Opaque(x, y) && (copy.Opaque(x - 1, y) || copy.Opaque(x + 1, y) ||
                                 copy.Opaque(x, y - 1) || copy.Opaque(x, y + 1)))
        c.Set(x, y, {40, 34, 34});
}
}  // namespace

Canvas DrawCastle() {
  Canvas c(kSize, kSize);
  DrawCurtain(c);
  for (const Tower& t : kTowers) DrawTower(c, t);
  // A pennant on the left tower's roof.
  for (int y = 0; y < 7; ++y) c.Set(46, y, {90, 70, 50});
  for (int y = 0; y < 4; ++y)
    for (int x = 47; x < 47 + 8 - 2 * y; ++x) c.Set(x, y, {210, 180, 60});
  Outline(c);
  return c;
}
