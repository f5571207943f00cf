/*
 * Passes each frame from composer to Show, then counts it, and maps mouse points to the canvas.
 */
#include "5_shell/sdl/sdl_presenter.h"

#include <cmath>

SdlPresenter::SdlPresenter(uint32_t format, const std::string& pathName, ScaleMode mode)
    : composer_(format), mode_(mode), pathName_(pathName), stats_(pathName) {}

void SdlPresenter::Present(const Surface16& backSurface) {
  Show(&composer_.TakePicture(backSurface));
  stats_.Presented();
}

void SdlPresenter::ToCanvas(int& x, int& y) const {
  // Floor rounds down left of the window too: -1 at scale 1.5 gives -2.
  x = layout_.CanvasX(static_cast<int>(std::floor(x * mouseScaleX_)));
  y = layout_.CanvasY(static_cast<int>(std::floor(y * mouseScaleY_)));
}
