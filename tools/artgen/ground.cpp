// The grass tile: every pattern repeats every 128 pixels, so the ground
// tiles without a seam. Nothing in it stands out on its own (no flowers, no
// large blotches), or the eye would find the 128-pixel lattice at once.
#include <cmath>

#include "pictures.h"

Canvas DrawGround() {
  constexpr int kSize = 128;
  Canvas c(kSize, kSize);
  const Rgb dark{40, 84, 26}, mid{70, 126, 38}, light{116, 166, 58};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float n = 0.25f + 0.2f * PeriodicNoise(x / 32.f, y / 32.f, 4, 1) +
                0.35f * PeriodicNoise(x / 8.f, y / 8.f, 16, 2) +
                0.2f * PeriodicNoise(x / 4.f, y / 4.f, 32, 3);
      // Fine speckle with period 128 as well.
      float speck = Hash01(x, y, 4);
      float t = std::clamp(n + (speck - 0.5f) * 0.35f, 0.f, 1.f);
      c.Set(x, y, t < 0.5f ? Mix(dark, mid, t * 2) : Mix(mid, light, t * 2 - 1));
    }
  // Blades: short strokes leaning a little, wrapping round the edges.
  for (int i = 0; i < 700; ++i) {
    int x0 = int(Hash(i, 1, 5) % kSize), y0 = int(Hash(i, 2, 5) % kSize);
    int len = 2 + int(Hash(i, 3, 5) % 4);
    float lean = (Hash01(i, 4, 5) - 0.5f) * 0.9f;
    bool bright = Hash(i, 5, 5) % 3 == 0;
    for (int k = 0; k < len; ++k) {
      int x = ((x0 + int(std::lround(lean * k))) % kSize + kSize) % kSize;
      int y = ((y0 - k) % kSize + kSize) % kSize;
      Rgb base = c.At(x, y);
      c.Set(x, y, bright ? Mix(base, Rgb{150, 196, 80}, 0.45f) : base * 0.72f);
    }
  }
  return c;
}
