/*
 * Builds one 256-entry palette and maps float canvas colours onto it. SharedPalette runs Build on
 * first use and keeps the result, so the indices NearestIndex picks and the colours main hands to
 * the PNG writer come from the same table. Quantise asks NearestIndex about opaque pixels and
 * leaves the key index elsewhere. NearestIndex remembers its answers in a map without a lock, so
 * it and Quantise must run on one thread at a time.
 */
#include "palette.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace {
// Order matters: the first eight land at 0 to 7 and the rest from 248, so yellow, the twelfth,
// becomes 248 + 3 = 251, which is kKeyYellow.
const PaletteColour kFixed[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

struct Ramp {
  PaletteColour dark, mid, light;
  int count;
};

// Ramps for every material the pictures use, dark to light.
const Ramp kRamps[] = {
    {{18, 42, 14}, {62, 118, 34}, {150, 196, 80}, 26},     // grass
    {{40, 38, 40}, {112, 108, 100}, {206, 200, 186}, 26},  // stone
    {{70, 36, 22}, {196, 138, 100}, {250, 214, 180}, 14},  // skin
    {{12, 22, 60}, {40, 84, 190}, {150, 190, 250}, 16},    // hero's tunic
    {{50, 8, 10}, {170, 30, 32}, {250, 130, 110}, 16},     // enemy's tunic, flag
    {{48, 30, 8}, {170, 120, 40}, {246, 214, 110}, 12},    // blond hair, brass, gold
    {{30, 18, 10}, {96, 60, 32}, {170, 124, 80}, 14},      // leather, wood
    {{26, 28, 36}, {120, 126, 140}, {236, 240, 248}, 16},  // steel
    {{20, 20, 24}, {66, 62, 70}, {120, 114, 120}, 8},      // iron helmet, outlines
    {{60, 54, 40}, {200, 190, 160}, {252, 246, 228}, 12},  // compass face, parchment
    {{40, 10, 0}, {230, 90, 10}, {255, 236, 120}, 14},     // fire
    {{32, 40, 24}, {84, 82, 60}, {140, 130, 96}, 10},      // earth, shadow on grass
    {{60, 20, 60}, {150, 70, 160}, {230, 170, 230}, 6},    // flowers
    {{70, 70, 10}, {210, 200, 40}, {250, 250, 170}, 6},    // flowers
};

PaletteColour Lerp(PaletteColour a, PaletteColour b, float t) {
  auto l = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b)};
}

Palette Build() {
  Palette p{};
  for (int i = 0; i < 8; ++i) p[i] = kFixed[i];
  for (int i = 0; i < 8; ++i) p[248 + i] = kFixed[8 + i];
  std::vector<PaletteColour> own;
  // Duplicates of fixed or earlier colours use up no slot, and once kOwnColours are in, later ones
  // are ignored, so the ramps take precedence over the even spread.
  auto add = [&](PaletteColour c) {
    if (int(own.size()) >= kOwnColours) return;
    for (const auto& f : kFixed)
      if (f.r == c.r && f.g == c.g && f.b == c.b) return;
    for (const auto& o : own)
      if (o.r == c.r && o.g == c.g && o.b == c.b) return;
    own.push_back(c);
  };
  for (const Ramp& r : kRamps)
    for (int i = 0; i < r.count; ++i) {
      // With count 6, i = 2 gives t = 0.4, which is 0.8 of the way from dark to mid; i = 3 gives
      // 0.6, which is 0.2 of the way from mid to light.
      float t = r.count > 1 ? float(i) / (r.count - 1) : 0.5f;
      add(t < 0.5f ? Lerp(r.dark, r.mid, t * 2) : Lerp(r.mid, r.light, t * 2 - 1));
    }
  // Whatever room is left: an even spread of colours for odd details.
  for (int r = 0; r < 6 && int(own.size()) < kOwnColours; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        add({uint8_t(25 + r * 45), uint8_t(25 + g * 45), uint8_t(25 + b * 45)});
  // The ramps offer at most 196 colours, so the spread has to supply 37 or more.
  if (int(own.size()) != kOwnColours) throw std::runtime_error("palette: wrong number of colours");
  for (int i = 0; i < kOwnColours; ++i) p[8 + i] = own[i];
  for (int i = 8 + kOwnColours; i < 248; ++i) p[i] = {0, 0, 0};
  return p;
}

bool IsKey(int i) { return i == kKeyYellow || i == kKeyBlue || i == kKeyAqua || i == kKeyWhite; }
}  // namespace

const Palette& SharedPalette() {
  static const Palette p = Build();
  return p;
}

uint8_t NearestIndex(Rgb c) {
  static std::map<uint32_t, uint8_t> cache;
  auto clampByte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  int r = clampByte(c.r), g = clampByte(c.g), b = clampByte(c.b);
  uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const Palette& p = SharedPalette();
  int best = 0;
  double bestD = 1e30;
  for (int i = 0; i < 256; ++i) {
    // Besides the keys this passes over the black filler at 241 to 247, which index 0 already
    // covers.
    if (IsKey(i) || (i >= 8 + kOwnColours && i < 248)) continue;
    double dr = r - p[i].r, dg = g - p[i].g, db = b - p[i].b;
    double rm = (r + p[i].r) / 2.0;  // cheap perceptual weighting
    // Green weighs 4 throughout; at mean red 0 red weighs 2 and blue about 3, and at 255 those two
    // swap.
    double d = (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db;
    if (d < bestD) bestD = d, best = i;
  }
  cache[key] = uint8_t(best);
  return uint8_t(best);
}

std::vector<uint8_t> Quantise(const Canvas& canvas, int keyIndex) {
  std::vector<uint8_t> out(size_t(canvas.width) * canvas.height, uint8_t(keyIndex));
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      if (canvas.Opaque(x, y)) out[size_t(y) * canvas.width + x] = NearestIndex(canvas.At(x, y));
  return out;
}
