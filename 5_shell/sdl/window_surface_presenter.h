#pragma once
// Frames written straight into the window's own surface (on X11 a shared-
// memory image) by our scaler, and only the changed rectangles sent to the
// screen. No renderer, no GPU stack: on a machine without a GPU this costs
// a fraction of what the software-rasterised renderer does.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "1_platform/canvas_scaler.h"
#include "5_shell/sdl/sdl_presenter.h"

class WindowSurfacePresenter : public SdlPresenter {
 public:
  // Null when the window has no 32-bit surface to write into.
  static std::unique_ptr<WindowSurfacePresenter> Create(SDL_Window* window,
                                                        ScaleMode mode = kDefaultScaleMode);

  bool RestoreIfLost() override { return true; }
  void Redraw() override;
  void WindowChanged() override;
  // Faults the window's image in (8 MB at 1920 x 1080, the longest step
  // before the first picture) and blacks it.
  void ReadyFirstPicture() override;

 private:
  WindowSurfacePresenter(SDL_Window* window, SDL_Surface* surface, ScaleMode mode);
  void Show(const std::vector<CanvasRect>* changed) override;
  // Takes the window's surface afresh when SDL made a new one (resize,
  // mode switch) or it was lost; true when everything must be drawn.
  // Raises GameError when the window can have no surface at any size.
  bool Prepare();
  void DropSurface(int windowW, int windowH);
  ScreenTarget Target() const;
  void Send(bool whole, bool strip, const std::vector<CanvasRect>* changed);

  SDL_Window* window_;
  SDL_Surface* surface_;        // null while the window has none
  int width_ = 0, height_ = 0;  // of the surface the layout was made for
  bool stale_ = true;
  // The window size SDL could make no surface for, and why.
  int failedW_ = 0, failedH_ = 0;
  std::string failure_;
  int waitedFrames_ = 0;
  std::optional<CanvasScaler> scaler_;
  std::vector<CanvasRect> uncovering_;  // the changes plus a closed dropdown's place
  std::vector<SDL_Rect> rects_;         // sent to the screen, kept to spare allocations
};
