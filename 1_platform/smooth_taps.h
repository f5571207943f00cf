#pragma once
// Sharp scaling along one side of the canvas: the canvas grown first by the
// next whole factor (square blocks of one colour), then smoothly (linearly)
// to the screen size. A screen pixel inside one block shows that canvas
// pixel alone; only a pixel on a block's edge blends the two canvas pixels
// either side. Columns stay even and edges stay crisp at any fraction.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SmoothTap {
  int first = 0;   // the canvas pixel the screen pixel shows
  int weight = 0;  // how much of the canvas pixel after it, out of 256; 0: none
};

// The whole factor the canvas is grown by before the smooth stretch: the
// first one that reaches the screen size, 1 when the screen is smaller.
int SmoothPrescale(int canvasSize, int screenSize);

// One tap per screen pixel, for a canvas side of canvasSize pixels shown
// on screenSize pixels; taps never reach past the canvas's last pixel.
std::vector<SmoothTap> SmoothTaps(int canvasSize, int screenSize);
