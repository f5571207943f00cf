#include "shield_icon.h"

#include <algorithm>
#include <cmath>

namespace {
struct Colour {
  float r, g, b;
};
constexpr Colour kOutline{22, 20, 30};
constexpr Colour kGold{222, 176, 58};
constexpr Colour kGoldDark{160, 112, 30};
constexpr Colour kFieldLeft{44, 84, 184};
constexpr Colour kFieldRight{28, 56, 140};
constexpr Colour kSteelLight{236, 240, 246};
constexpr Colour kSteelDark{150, 160, 178};
constexpr Colour kGrip{110, 64, 36};

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The heater shape in unit coordinates, grown or shrunk by `inset`: flat
// top, straight sides, then sides that bow in to a point at the bottom.
bool InShield(float u, float v, float inset) {
  constexpr float kTop = 0.06f, kShoulder = 0.48f, kPoint = 0.96f, kHalfWidth = 0.42f;
  const float top = kTop + inset, point = kPoint - inset * 1.9f, half = kHalfWidth - inset;
  if (v < top || v > point || half <= 0) return false;
  const float du = std::fabs(u - 0.5f);
  if (v <= kShoulder) return du <= half;
  const float t = (v - kShoulder) / (point - kShoulder);
  return du <= half * (1 - t * t);
}

// The sword, point down: pommel, grip, cross-guard and a ridged blade.
bool Sword(float u, float v, float pixel, Colour& out) {
  const float du = u - 0.5f, adu = std::fabs(du);
  const float blade = std::max(0.05f, pixel * 0.75f);  // at least a pixel and a half wide
  if (std::hypot(du, v - 0.17f) <= std::max(0.05f, pixel)) {
    out = kGold;
    return true;
  }
  if (v >= 0.17f && v <= 0.32f && adu <= std::max(0.03f, pixel * 0.5f)) {
    out = kGrip;
    return true;
  }
  if (v >= 0.30f && v <= 0.36f && adu <= 0.22f) {
    out = v < 0.33f ? kGold : kGoldDark;
    return true;
  }
  const float tipStart = 0.74f, tip = 0.84f;
  if (v > 0.36f && v <= tip) {
    const float w = v <= tipStart ? blade : blade * (tip - v) / (tip - tipStart);
    if (adu > w) return false;
    out = du < 0 ? kSteelLight : kSteelDark;  // lit from the left, a ridge down the middle
    return true;
  }
  return false;
}

// The colour at one point, false where the icon is transparent.
bool ColourAt(float u, float v, float pixel, Colour& out) {
  const float outline = std::max(pixel, 0.012f);  // a dark line that holds on any background
  const float rim = std::max(pixel, 0.07f);
  if (!InShield(u, v, 0)) return false;
  if (!InShield(u, v, outline)) {
    out = kOutline;
    return true;
  }
  if (!InShield(u, v, outline + rim)) {
    out = Mix(kGold, kGoldDark, v);
    return true;
  }
  if (Sword(u, v, pixel, out)) return true;
  // Two halves in two blues, with a soft light from the top left.
  const Colour field = u < 0.5f ? kFieldLeft : kFieldRight;
  out = Mix(field, Colour{90, 130, 220}, std::max(0.0f, 0.35f - (u + v) * 0.3f));
  return true;
}
}  // namespace

std::vector<uint8_t> DrawShieldIcon(int size) {
  constexpr int kSamples = 8;  // per pixel and axis: smooth edges at 16 px too
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  const float pixel = 1.0f / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Colour c;
          const float u = (x + (sx + 0.5f) / kSamples) * pixel;
          const float v = (y + (sy + 0.5f) / kSamples) * pixel;
          if (!ColourAt(u, v, pixel, c)) continue;
          r += c.r, g += c.g, b += c.b;
          ++covered;
        }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (!covered) continue;
      p[0] = static_cast<uint8_t>(std::lround(r / covered));
      p[1] = static_cast<uint8_t>(std::lround(g / covered));
      p[2] = static_cast<uint8_t>(std::lround(b / covered));
      p[3] = static_cast<uint8_t>(std::lround(255.0f * covered / (kSamples * kSamples)));
    }
  return rgba;
}
