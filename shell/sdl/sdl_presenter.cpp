/*
 * Owns the renderer and the texture that holds the last frame. Present uploads a frame and
 * composes the canvas, while Redraw composes again from the texture already there. MarkLost only
 * records a loss; RestoreIfLost then rebuilds the texture, or the renderer as well, and has to
 * succeed before frames show again.
 */
#include "shell/sdl/sdl_presenter.h"

#include <string>

#include "shell/platform/game_error.h"
#include "shell/sdl/menu_metrics.h"

SdlPresenter::SdlPresenter(SDL_Window* window) : window_(window) {
  if (!CreateRenderer())
    throw GameError(std::string("Cannot draw into the game's window: ") + SDL_GetError());
  if (!CreateTexture())
    throw GameError(std::string("Cannot make the game's picture texture: ") + SDL_GetError());
}

SdlPresenter::~SdlPresenter() {
  // The painter's textures belong to this renderer and must be dropped before it is destroyed.
  if (painter_) painter_->ForgetTextures();
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool SdlPresenter::CreateRenderer() {
  // Pixels stay square blocks when the picture is scaled up.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  // The logical size belongs to the renderer, so each new one needs it set again.
  SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  return true;
}

bool SdlPresenter::CreateTexture() {
  if (picture_) SDL_DestroyTexture(picture_);
  // A new texture has no defined content, so Compose leaves it out until Present has filled it.
  havePicture_ = false;
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kSurfaceWidth, kSurfaceHeight);
  return picture_ != nullptr;
}

void SdlPresenter::SetMenuBar(const MenuBar* bar, MenuBarPainter* painter) {
  bar_ = bar;
  painter_ = painter;
}

void SdlPresenter::MarkLost(bool deviceLost) {
  lost_ = true;
  // A later target reset must not hide a device loss that is still waiting to be handled.
  deviceLost_ = deviceLost_ || deviceLost;
}

bool SdlPresenter::RestoreIfLost() {
  if (!lost_) return picture_ != nullptr;
  if (painter_) painter_->ForgetTextures();
  bool ok = CreateTexture();
  if (!ok || deviceLost_) {
    // The texture would not come back: start over with a new renderer.
    if (picture_) SDL_DestroyTexture(picture_);
    // Cleared because CreateTexture destroys whatever picture_ still points to.
    picture_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    ok = CreateRenderer() && CreateTexture();
  }
  // The lost flags stay set on failure, which is what makes the next call try again.
  if (!ok) return false;  // tried again at the next frame
  lost_ = deviceLost_ = false;
  return true;
}

void SdlPresenter::Present(const Surface16& backSurface) {
  if (!picture_ || backSurface.Width() != kSurfaceWidth || backSurface.Height() != kSurfaceHeight)
    return;
  // The pitch is two bytes per RGB565 pixel. SDL reads the full texture size from the buffer,
  // hence the size check above.
  SDL_UpdateTexture(picture_, nullptr, backSurface.Data(), kSurfaceWidth * 2);
  havePicture_ = true;
  Compose();
}

void SdlPresenter::Redraw() {
  if (!renderer_) return;
  Compose();
}

void SdlPresenter::Compose() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (bar_ && painter_) painter_->DrawStrip(renderer_, *bar_);
  if (picture_ && havePicture_) {
    // The picture sits below the strip and never covers the menu bar.
    const SDL_Rect dst{0, kMenuStripHeight, kSurfaceWidth, kSurfaceHeight};
    SDL_RenderCopy(renderer_, picture_, nullptr, &dst);
  }
  // The dropdown comes last because it hangs down over the picture.
  if (bar_ && painter_) painter_->DrawDropdown(renderer_, *bar_);
  SDL_RenderPresent(renderer_);
}
