#pragma once
// Puts frames on the screen. The canvas (the menu strip above the 641 x 481
// picture) is composed by CanvasComposer and placed by FitCanvas: whole
// screen pixels per picture pixel whenever twice the canvas fits, letter-
// boxed; below that as the scale mode says (sharp, nearest or one to
// one). Two ways get it to the screen: the window's own
// surface written by our scaler (cheapest without a GPU), or a streaming
// texture that the renderer scales (cheapest with one). MakePresenter picks.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "1_platform/canvas_layout.h"
#include "1_platform/platform_services.h"
#include "1_platform/scale_mode.h"
#include "5_shell/sdl/canvas_composer.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/present_stats.h"

class SdlPresenter : public Presenter {
 public:
  SdlPresenter(uint32_t format, const std::string& pathName, ScaleMode mode);
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // The menu bar drawn above the picture; either may be null (no bar).
  void SetMenuBar(const MenuBar* bar, MenuBarPainter* painter) {
    composer_.SetMenuBar(bar, painter);
  }

  void Present(const Surface16& backSurface) override;

  // Shows the last picture again with the bar's current look: after a
  // mouse move over the bar, also while inactive.
  virtual void Redraw() = 0;
  // The window was exposed, resized or switched between full screen and
  // window: everything is laid out and drawn anew.
  virtual void WindowChanged() = 0;
  // Readies what the first picture is drawn into, while the window manager
  // maps the window; the picture itself comes with the first Present.
  virtual void ReadyFirstPicture() {}
  // The renderer reported lost targets or a lost device.
  virtual void MarkLost(bool deviceLost) { (void)deviceLost; }

  // The canvas pixel under a window point (the mouse), in place.
  void ToCanvas(int& x, int& y) const;
  const CanvasLayout& Layout() const { return layout_; }
  // The way frames reach the screen: "window surface", "renderer opengl", ...
  const std::string& PathName() const { return pathName_; }

 protected:
  // Shows what the composer holds; `changed` lists the picture's changes
  // since the last frame, or is null when all of it is to be drawn.
  virtual void Show(const std::vector<CanvasRect>* changed) = 0;

  CanvasComposer composer_;
  const ScaleMode mode_;  // how the canvas grows below twice its size
  CanvasLayout layout_;
  // Screen pixels per window coordinate (above 1 on a high-density screen).
  float mouseScaleX_ = 1, mouseScaleY_ = 1;

 private:
  std::string pathName_;
  PresentStats stats_;
};

// The window-surface way when the renderer would rasterise in software,
// else the renderer. Raises GameError when neither can draw.
std::unique_ptr<SdlPresenter> MakePresenter(SDL_Window* window, ScaleMode mode = kDefaultScaleMode);
