// The title picture: the game's name in carved letters over flames.
#include <cmath>
#include <cstring>
#include <vector>

#include "pictures.h"

namespace {
constexpr int kW = 640, kH = 480;

// 5 x 7 letters of the name, one string per row, '#' set.
struct Glyph {
  char letter;
  const char* rows[7];
};
// Lower-case shapes leave the top two rows empty, except for the dot of the i; a letter added to
// the name needs an entry here.
const Glyph kGlyphs[] = {
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
};

// A letter missing from the table reads as all clear and leaves a blank cell. The range tests come
// before the lookup in `rows`, so cells outside the 5 x 7 grid are simply unset.
bool GlyphPixel(char ch, int gx, int gy) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == ch) return gx >= 0 && gx < 5 && gy >= 0 && gy < 7 && g.rows[gy][gx] == '#';
  return false;
}
}  // namespace

// Paints the flames over the whole canvas first, then the letters and their rim on top, so fire
// shows through wherever neither is drawn.
Canvas DrawTitle() {
  Canvas c(kW, kH);
  // Flames: heat rises from the bottom row, cooling and drifting as it goes.
  std::vector<float> heat(size_t(kW) * kH, 0.f);
  for (int x = 0; x < kW; ++x) heat[size_t(kH - 1) * kW + x] = 1.f;
  // Runs upwards because each row reads the finished row below it.
  for (int y = kH - 2; y >= 0; --y)
    for (int x = 0; x < kW; ++x) {
      // One hash gives two draws: `h % 5` shifts the source by -2 to 2 columns, and bits 8 to 15
      // set the cooling.
      uint32_t h = Hash(x, y, 91);
      int sx = std::clamp(x + int(h % 5) - 2, 0, kW - 1);
      float below = heat[size_t(y + 1) * kW + sx];
      // Tongues: the cooling varies slowly across and up the picture.
      float tongue = PeriodicNoise(x / 18.f, y / 30.f + x / 90.f, 1000, 92);
      // Never negative, so heat cannot grow on its way up.
      float cool = ((h >> 8) & 0xFF) / 255.f * (0.004f + 0.009f * tongue * tongue);
      heat[size_t(y) * kW + x] = std::max(0.f, below - cool);
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float t = heat[size_t(y) * kW + x];
      // Neighbouring ramps share their end colours, so no step shows; t = 0.5 lies about 52% of
      // the way from red to orange.
      Rgb col = t < 0.33f   ? Mix(Rgb{8, 4, 10}, Rgb{140, 20, 4}, t / 0.33f)
                : t < 0.66f ? Mix(Rgb{140, 20, 4}, Rgb{240, 120, 10}, (t - 0.33f) / 0.33f)
                            : Mix(Rgb{240, 120, 10}, Rgb{255, 236, 150}, (t - 0.66f) / 0.34f);
      c.Set(x, y, col);
    }
  // The name, in stone letters with a dark rim and a lit upper edge.
  const char* name = "reveriscape";
  const int scale = 9, n = int(std::strlen(name));
  // Each letter takes six cells, the last a gap, dropped after the final letter: 11 * 54 - 9 = 585
  // pixels, so `left` is 27.
  const int textW = n * 6 * scale - scale, left = (kW - textW) / 2, top = 110;
  auto inLetter = [&](int x, int y) {
    int gx = (x - left) / scale, gy = (y - top) / scale;
    // Division rounds towards zero, so a point just left of or above the text would land in cell 0
    // without the first two tests.
    if (x < left || y < top || gx / 6 >= n || gx % 6 == 5) return false;
    return GlyphPixel(name[gx / 6], gx % 6, gy);
  };
  // The margin of 6 leaves room for the 4-pixel rim.
  for (int y = top - 6; y < top + 7 * scale + 6; ++y)
    for (int x = left - 6; x < left + textW + 6; ++x) {
      if (inLetter(x, y)) {
        // A 9-pixel stroke gets 3 lit, 3 plain and 3 dark pixels; where both edges apply, the lit
        // one wins.
        bool litEdge = !inLetter(x, y - 3) || !inLetter(x - 3, y);
        bool darkEdge = !inLetter(x, y + 3) || !inLetter(x + 3, y);
        float grain = 0.9f + 0.2f * Hash01(x / 2, y / 2, 93);
        Rgb stone = Rgb{196, 188, 170} * grain;
        c.Set(x, y, litEdge ? Rgb{246, 240, 222} : darkEdge ? stone * 0.6f : stone);
      } else {
        bool near = false;
        // Looks only straight along the axes, so the rim leaves outer corners notched.
        for (int d = 1; d <= 4 && !near; ++d)
          near =
              inLetter(x - d, y) || inLetter(x + d, y) || inLetter(x, y - d) || inLetter(x, y + d);
        if (near) c.Set(x, y, {20, 10, 10});
      }
    }
  return c;
}
