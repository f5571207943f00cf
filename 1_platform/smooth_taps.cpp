#include "1_platform/smooth_taps.h"

int SmoothPrescale(int canvasSize, int screenSize) {
  if (canvasSize <= 0 || screenSize <= canvasSize) return 1;
  return (screenSize + canvasSize - 1) / canvasSize;
}

std::vector<SmoothTap> SmoothTaps(int canvasSize, int screenSize) {
  std::vector<SmoothTap> taps;
  if (canvasSize <= 0 || screenSize <= 0) return taps;
  taps.resize(static_cast<std::size_t>(screenSize));
  const int64_t k = SmoothPrescale(canvasSize, screenSize);
  // A screen pixel's centre, in pixels of the grown canvas and less half a
  // pixel (linear filtering's sample point): num / den. With the factor at
  // least screen / canvas, num is never negative.
  const int64_t den = 2 * static_cast<int64_t>(screenSize);
  for (int x = 0; x < screenSize; ++x) {
    const int64_t num = (2 * static_cast<int64_t>(x) + 1) * canvasSize * k - screenSize;
    const int64_t grown = num / den;  // the grown pixel left of the sample point
    SmoothTap& t = taps[static_cast<std::size_t>(x)];
    t.first = static_cast<int>(grown / k);
    // Both grown pixels in one block, or the last block: one colour.
    if ((grown + 1) / k == t.first || t.first + 1 >= canvasSize) continue;
    t.weight = static_cast<int>((num % den * 256 + den / 2) / den);
    if (t.weight == 256) {  // rounds to the next pixel alone
      ++t.first;
      t.weight = 0;
    }
  }
  return taps;
}
