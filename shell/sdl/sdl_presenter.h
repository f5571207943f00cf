#pragma once
// Puts frames on the screen: the back surface goes into a streaming RGB565
// texture drawn below the menu strip, and the renderer letterboxes the whole
// canvas (strip plus picture) onto the window with its aspect kept and
// nearest-neighbour scaling.
#include <SDL.h>

#include "shell/platform/platform_services.h"
#include "shell/sdl/menu_bar.h"
#include "shell/sdl/menu_bar_painter.h"

class SdlPresenter : public Presenter {
 public:
  // Raises GameError when no renderer or texture can be made for the window.
  explicit SdlPresenter(SDL_Window* window);
  ~SdlPresenter() override;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // The menu bar drawn above the picture; either may be null (no bar).
  void SetMenuBar(const MenuBar* bar, MenuBarPainter* painter);

  bool RestoreIfLost() override;
  void Present(const Surface16& backSurface) override;

  // Shows the last picture again with the bar's current look: after an
  // expose, a resize or a mouse move over the bar, also while inactive.
  void Redraw();

  // The renderer reported lost targets or a lost device.
  void MarkLost(bool deviceLost);

  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  bool CreateRenderer();
  bool CreateTexture();
  void Compose();

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  bool havePicture_ = false;  // the texture holds a frame worth showing
  bool lost_ = false;
  bool deviceLost_ = false;
  const MenuBar* bar_ = nullptr;
  MenuBarPainter* painter_ = nullptr;
};
