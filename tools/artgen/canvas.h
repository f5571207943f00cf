#pragma once
// A picture while it is being drawn: floating-point colour per pixel plus
// whether the pixel belongs to the figure. Quantising turns it into the
// shared palette's indices at the end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }

struct Canvas {
  int width = 0, height = 0;
  std::vector<Rgb> colour;
  std::vector<uint8_t> opaque;

  Canvas(int w, int h) : width(w), height(h), colour(size_t(w) * h), opaque(size_t(w) * h, 0) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb& At(int x, int y) { return colour[size_t(y) * width + x]; }
  const Rgb& At(int x, int y) const { return colour[size_t(y) * width + x]; }
  bool Opaque(int x, int y) const { return Inside(x, y) && opaque[size_t(y) * width + x]; }
  void Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    At(x, y) = c;
    opaque[size_t(y) * width + x] = 1;
  }
  void Clear(int x, int y) {
    if (Inside(x, y)) opaque[size_t(y) * width + x] = 0;
  }
  // Copies another canvas in at (left, top), opaque pixels only.
  void Paste(const Canvas& src, int left, int top) {
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x)
        if (src.Opaque(x, y)) Set(left + x, top + y, src.At(x, y));
  }
};

// Reproducible pseudo-random values from integer coordinates: the art must
// come out the same on every run.
inline uint32_t Hash(uint32_t x, uint32_t y = 0, uint32_t seed = 0) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
inline float Hash01(int x, int y = 0, int seed = 0) {
  return (Hash(uint32_t(x), uint32_t(y), uint32_t(seed)) & 0xFFFFFF) / float(0x1000000);
}

// Smooth value noise that repeats every `period` cells, so tiles stay seamless.
inline float PeriodicNoise(float x, float y, int period, int seed) {
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash01(wrap(x0), wrap(y0), seed), b = Hash01(wrap(x0 + 1), wrap(y0), seed);
  float c = Hash01(wrap(x0), wrap(y0 + 1), seed), d = Hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}
