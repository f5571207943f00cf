// The small pieces of the field: the flag, the weapon lying on the grass
// and the compass.
#include <cmath>

#include "pictures.h"

namespace {
constexpr float kPi = 3.14159265f;

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Rings every opaque area with a dark line, inside the canvas.
void Outline(Canvas& c, int left, int top, int w, int h, Rgb ink) {
  Canvas copy = c;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) {
      if (copy.Opaque(x, y)) continue;
      auto in = [&](int xx, int yy) {
        return xx >= left && yy >= top && xx < left + w && yy < top + h && copy.Opaque(xx, yy);
      };
      if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1)) c.Set(x, y, ink);
    }
}
// The shadow a piece lying on the grass casts, lit from the upper left:
// its shape moved down and right and blurred, so it fades into the grass.
void CastShadow(Canvas& c, int left, int size) {
  const Rgb grass{78, 134, 42}, shade{12, 24, 8};
  constexpr int kShift = 2, kBlur = 2;
  const Canvas piece = c;
  auto covered = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < size && y < size && piece.Opaque(left + x, y);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (piece.Opaque(left + x, y)) continue;
      int hits = 0, all = 0;
      for (int dy = -kBlur; dy <= kBlur; ++dy)
        for (int dx = -kBlur; dx <= kBlur; ++dx, ++all)
          hits += covered(x - kShift + dx, y - kShift + dy);
      const float k = 0.7f * hits / all;
      if (k > 0.09f) c.Set(left + x, y, Mix(grass, shade, k));
    }
}
}  // namespace

Canvas DrawFlag() {
  Canvas c(200, 50);
  for (int f = 0; f < 4; ++f) {
    const int left = f * 50;
    const float phase = f * kPi / 2;
    // The pole with a gold knob.
    for (int y = 4; y < 49; ++y)
      for (int x = 7; x < 10; ++x)
        c.Set(left + x, y, Rgb{120, 84, 48} * (x == 7 ? 1.2f : x == 9 ? 0.7f : 1.f));
    for (int y = 0; y < 6; ++y)
      for (int x = 5; x < 12; ++x) {
        float dx = x + 0.5f - 8.5f, dy = y + 0.5f - 3.f;
        if (dx * dx + dy * dy <= 6.5f)
          c.Set(left + x, y, dx + dy < 0 ? Rgb{250, 220, 120} : Rgb{200, 150, 50});
      }
    // The cloth: a travelling wave that grows towards the free end.
    for (int x = 10; x < 46; ++x) {
      const float s = (x - 10) / 36.f;
      const float wave = std::sin(s * 2.6f * kPi - phase) * 4.0f * s;
      const float slope = std::cos(s * 2.6f * kPi - phase);
      const float top = 6 + wave, bottom = 26 + wave - 2.5f * s;
      for (int y = 0; y < 50; ++y) {
        float fy = y + 0.5f;
        if (fy < top || fy > bottom) continue;
        float v = (fy - top) / (bottom - top);
        Rgb cloth = v > 0.36f && v < 0.64f ? Rgb{246, 214, 90} : Rgb{196, 34, 36};  // a gold band
        c.Set(left + x, y, cloth * (1.0f + 0.28f * slope * s + 0.05f));
      }
    }
    Outline(c, left, 0, 50, 50, {40, 20, 20});
  }
  return c;
}

Canvas DrawWeaponIcons() {
  Canvas c(120, 30);
  // Frame 0: a sword lying from lower left to upper right.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float across = ((px - 5) - (py - 25)) * 0.7071f;    // which side of the blade's ridge
      if (SegmentDistance(px, py, 11, 19, 25, 5) < 1.6f)  // blade
        c.Set(x, y, across > 0 ? Rgb{236, 240, 248} : Rgb{150, 156, 170});
      else if (SegmentDistance(px, py, 7.5f, 16.5f, 13.5f, 22.5f) < 1.2f)  // crossguard
        c.Set(x, y, Rgb{220, 180, 60});
      else if (SegmentDistance(px, py, 6, 24, 10, 20) < 1.2f)  // grip
        c.Set(x, y, Rgb{110, 70, 36});
      else if (SegmentDistance(px, py, 5, 25, 5, 25) < 1.7f)  // pommel
        c.Set(x, y, Rgb{236, 200, 90});
    }
  // Frame 1: a hammer, wooden handle and a steel head.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float hx = px, hy = py;
      float u = (hx - 19) * 0.7071f - (hy - 10) * 0.7071f;  // along the handle
      float w = (hx - 19) * 0.7071f + (hy - 10) * 0.7071f;  // along the head
      if (std::fabs(u) < 3.2f && std::fabs(w) < 7.5f)
        c.Set(x + 30, y, Rgb{150, 156, 170} * (u > 1.5f ? 1.35f : u < -1.5f ? 0.75f : 1.05f));
      else if (SegmentDistance(hx, hy, 5, 25, 17.5f, 12.5f) < 1.5f)
        c.Set(x + 30, y,
              SegmentDistance(hx, hy, 5.6f, 24.4f, 18, 12) < 0.7f ? Rgb{160, 112, 64}
                                                                  : Rgb{112, 72, 38});
    }
  Outline(c, 0, 0, 30, 30, {28, 24, 32});
  Outline(c, 30, 0, 30, 30, {28, 24, 32});
  CastShadow(c, 0, 30);
  CastShadow(c, 30, 30);
  return c;  // frames 2 and 3 stay empty
}

Canvas DrawCompass() {
  Canvas c(240, 30);
  for (int k = 0; k < 8; ++k) {
    const int left = k * 30;
    const float angle = k * kPi / 4;  // clockwise from straight up
    const float nx = std::sin(angle), ny = -std::cos(angle);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        float dx = x + 0.5f - 15, dy = y + 0.5f - 15, r = std::sqrt(dx * dx + dy * dy);
        if (r > 13.6f) continue;
        Rgb col;
        if (r > 12.4f)
          col = {60, 44, 20};  // outer edge
        else if (r > 10.6f)
          col = Rgb{206, 160, 60} * (1.1f - 0.25f * (dx + dy) / r);  // brass rim
        else {
          col = Rgb{246, 238, 214} * (1 - 0.1f * r / 10.6f);  // the face
          // Ticks at the eight points, longer at north, east, south, west.
          float a = std::atan2(dx, -dy);
          float nearest = std::round(a / (kPi / 4)) * (kPi / 4);
          bool cardinal = int(std::lround(nearest / (kPi / 4))) % 2 == 0;
          if (std::fabs(a - nearest) * r < 0.6f && r > (cardinal ? 7.6f : 8.8f)) col = {70, 62, 52};
          // The needle: a slim diamond, blue towards `angle`, red the other way.
          float along = dx * nx + dy * ny, across = std::fabs(dx * ny - dy * nx);
          float half = 2.3f * (1 - std::fabs(along) / 9.5f);
          if (std::fabs(along) < 9.5f && across < half) {
            bool lit = dx * ny - dy * nx > 0;
            col = along > 0 ? (lit ? Rgb{90, 130, 240} : Rgb{30, 60, 180})
                            : (lit ? Rgb{240, 80, 70} : Rgb{170, 24, 28});
          }
          if (r < 1.5f) col = {220, 180, 60};  // the pivot
        }
        c.Set(left + x, y, col);
      }
  }
  return c;
}
