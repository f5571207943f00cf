#pragma once
// Frames through the renderer: the whole canvas is written, through the
// colour table, into a locked 32-bit streaming texture (an upload the
// driver need not convert), and the renderer scales it onto the window by
// the layout. The way for real GPUs, and for screens that give no surface.
// Sharp scaling copies the canvas whole-factor into a target texture first
// and lets the renderer stretch that one linearly.
#include <SDL.h>

#include <memory>

#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/sdl/sdl_presenter.h"

class TexturePresenter : public SdlPresenter {
 public:
  // Raises GameError when no renderer or texture can be made. With
  // `softwareOnly` SDL's own software renderer is used.
  TexturePresenter(SDL_Window* window, bool softwareOnly, ScaleMode mode = kDefaultScaleMode);

  bool RestoreIfLost() override;
  void Redraw() override;
  void WindowChanged() override { Redraw(); }
  void MarkLost(bool deviceLost) override;

 private:
  struct Made {
    SdlRendererPtr renderer;
    uint32_t format = SDL_PIXELFORMAT_ARGB8888;
  };
  TexturePresenter(SDL_Window* window, bool softwareOnly, ScaleMode mode, Made made);
  static Made MakeRenderer(SDL_Window* window, bool softwareOnly);
  bool CreateTexture();
  // Grows the canvas for sharp scaling to fit `dst`; false when the
  // renderer cannot (no target textures), and the plain copy is used.
  bool GrowCanvas(const SDL_Rect& dst);
  void Show(const std::vector<CanvasRect>* changed) override;

  SDL_Window* window_;
  bool softwareOnly_;
  SdlRendererPtr renderer_;
  uint32_t format_;
  SdlTexturePtr canvas_;  // the renderer's, so declared after it
  SdlTexturePtr grown_;   // the canvas at the whole factor, sharp scaling only
  int grownW_ = 0, grownH_ = 0;
  CanvasScaler oneToOne_;
  bool lost_ = false;
  bool deviceLost_ = false;
};
