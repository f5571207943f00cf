#include "1_platform/canvas_layout.h"

#include <algorithm>

namespace {
// The canvas scaled to fill one side of the space exactly, the other in
// proportion and cut to whole pixels.
PixelSize FitAspect(int canvasW, int canvasH, int spaceW, int spaceH) {
  const int64_t wideness = static_cast<int64_t>(spaceW) * canvasH;
  const int64_t tallness = static_cast<int64_t>(spaceH) * canvasW;
  if (wideness <= tallness)
    return {spaceW, static_cast<int>(static_cast<int64_t>(spaceW) * canvasH / canvasW)};
  return {static_cast<int>(static_cast<int64_t>(spaceH) * canvasW / canvasH), spaceH};
}
}  // namespace

CanvasLayout FitCanvas(int canvasW, int canvasH, int windowW, int windowH, ScaleMode mode) {
  CanvasLayout l;
  l.canvasW = canvasW;
  l.canvasH = canvasH;
  if (canvasW <= 0 || canvasH <= 0 || windowW <= 0 || windowH <= 0) return l;
  const int factor = std::min(windowW / canvasW, windowH / canvasH);
  PixelSize size;
  if (factor >= 2 || (factor == 1 && mode == ScaleMode::Whole)) {
    l.wholeFactor = factor;
    size = {canvasW * factor, canvasH * factor};
  } else {
    size = FitAspect(canvasW, canvasH, windowW, windowH);
    if (size.w == canvasW && size.h == canvasH)
      l.wholeFactor = 1;
    else
      l.smooth = mode == ScaleMode::Sharp;
  }
  l.width = size.w;
  l.height = size.h;
  l.left = (windowW - size.w) / 2;
  // Whole-factor blocks start on an even column (half a block off centre
  // at most), so pixel pairs can be stored aligned.
  if (l.wholeFactor >= 2) l.left &= ~1;
  l.top = (windowH - size.h) / 2;
  return l;
}

PixelSize LargestWholeMultiple(int canvasW, int canvasH, int spaceW, int spaceH) {
  if (canvasW <= 0 || canvasH <= 0 || spaceW <= 0 || spaceH <= 0) return {canvasW, canvasH};
  const int factor = std::min(spaceW / canvasW, spaceH / canvasH);
  if (factor >= 1) return {canvasW * factor, canvasH * factor};
  return FitAspect(canvasW, canvasH, spaceW, spaceH);
}
