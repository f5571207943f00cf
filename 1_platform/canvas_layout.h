#pragma once
// Where the canvas (menu strip plus picture) sits in a window of any size.
// Whenever twice the canvas fits, every canvas pixel becomes the same whole
// number of screen pixels, whatever the scale mode; below that the canvas
// takes the largest size that fits (drawn nearest or sharp), or in the
// whole mode stays one to one. Either way the aspect is kept, the canvas is
// centred and the rest stays black. Drawing and the mouse use the same
// mapping, so a click lands on the canvas pixel drawn under it (in sharp
// scaling, the one that gives a screen pixel most of its colour).
#include <cstdint>

#include "1_platform/scale_mode.h"

struct CanvasLayout {
  int canvasW = 0, canvasH = 0;
  // The scaled canvas inside the window.
  int left = 0, top = 0, width = 0, height = 0;
  // Screen pixels per canvas pixel when that is a whole number, else 0.
  int wholeFactor = 0;
  // A fractional scale drawn sharp (smooth taps) rather than nearest.
  bool smooth = false;

  // The first window column (row) that shows canvas column (row) c; for c
  // equal to the canvas size, the column just past the canvas.
  int WindowX(int c) const { return left + Scaled(c, width, canvasW); }
  int WindowY(int c) const { return top + Scaled(c, height, canvasH); }
  // The canvas column (row) a window column (row) shows; outside
  // [0, canvas size) when the point is off the canvas.
  int CanvasX(int x) const { return Unscaled(x - left, canvasW, width); }
  int CanvasY(int y) const { return Unscaled(y - top, canvasH, height); }

 private:
  // A screen pixel shows the canvas pixel under its centre: d shows
  // floor((d + 0.5) * from / to), so a shrunk or fractionally grown canvas
  // loses or doubles pixels evenly across its width.
  static int Scaled(int c, int to, int from) {
    if (from <= 0 || c <= 0) return 0;
    const int64_t twice = 2 * static_cast<int64_t>(c) * to - from;
    if (twice <= 0) return 0;
    return static_cast<int>((twice + 2 * from - 1) / (2 * static_cast<int64_t>(from)));
  }
  static int Unscaled(int d, int to, int from) {
    if (from <= 0 || d < 0) return -1;
    return static_cast<int>((2 * static_cast<int64_t>(d) + 1) * to /
                            (2 * static_cast<int64_t>(from)));
  }
};

CanvasLayout FitCanvas(int canvasW, int canvasH, int windowW, int windowH,
                       ScaleMode mode = ScaleMode::Nearest);

struct PixelSize {
  int w = 0, h = 0;
};

// The largest whole multiple of the canvas that fits a space, or the
// canvas shrunk to fit (aspect kept) when not even one does.
PixelSize LargestWholeMultiple(int canvasW, int canvasH, int spaceW, int spaceH);
