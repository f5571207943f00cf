#include "5_shell/sdl/texture_presenter.h"

#include <string>

#include "1_platform/game_error.h"
#include "5_shell/sdl/menu_metrics.h"

TexturePresenter::Made TexturePresenter::MakeRenderer(SDL_Window* window, bool softwareOnly) {
  // Pixels stay square blocks when the canvas is scaled.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  Made m;
  if (!softwareOnly) m.renderer = SDL_CreateRenderer(window, -1, 0);
  if (!m.renderer) m.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer)
    throw GameError(std::string("Cannot draw into the game's window: ") + SDL_GetError());
  // The renderer's first 32-bit format that we can write: no conversion on upload.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m.renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (CanvasComposer::Supports(info.texture_formats[i])) {
        m.format = info.texture_formats[i];
        break;
      }
  return m;
}

TexturePresenter::TexturePresenter(SDL_Window* window, bool softwareOnly)
    : TexturePresenter(window, softwareOnly, MakeRenderer(window, softwareOnly)) {}

TexturePresenter::TexturePresenter(SDL_Window* window, bool softwareOnly, Made made)
    : SdlPresenter(
          made.format, std::string("renderer ") +
                           [&] {
                             SDL_RendererInfo info{};
                             return SDL_GetRendererInfo(made.renderer, &info) == 0 ? info.name
                                                                                   : "?";
                           }()),
      window_(window),
      softwareOnly_(softwareOnly),
      renderer_(made.renderer),
      format_(made.format),
      oneToOne_(FitCanvas(kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight)) {
  if (!CreateTexture()) {
    const std::string why = SDL_GetError();
    SDL_DestroyRenderer(renderer_);
    throw GameError("Cannot make the game's picture texture: " + why);
  }
}

TexturePresenter::~TexturePresenter() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool TexturePresenter::CreateTexture() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, kCanvasWidth,
                              kCanvasHeight);
  if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);  // every pixel is opaque
  return canvas_ != nullptr;
}

void TexturePresenter::MarkLost(bool deviceLost) {
  lost_ = true;
  deviceLost_ = deviceLost_ || deviceLost;
}

bool TexturePresenter::RestoreIfLost() {
  if (!lost_) return canvas_ != nullptr;
  bool ok = CreateTexture();
  if (!ok || deviceLost_) {
    // The texture would not come back: start over with a new renderer.
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    try {
      renderer_ = MakeRenderer(window_, softwareOnly_).renderer;
    } catch (const GameError&) {
      return false;  // tried again at the next frame
    }
    ok = CreateTexture();
  }
  if (!ok) return false;
  lost_ = deviceLost_ = false;
  return true;
}

void TexturePresenter::Redraw() {
  if (renderer_ && canvas_) Show(nullptr);
}

// The whole canvas every time: a locked texture's old pixels are not kept.
void TexturePresenter::Show(const std::vector<CanvasRect>*) {
  if (!canvas_) return;
  composer_.RefreshBar();
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(canvas_, nullptr, &pixels, &pitch) != 0) return;
  const ScreenTarget target{static_cast<uint32_t*>(pixels), pitch / 4, kCanvasWidth, kCanvasHeight};
  composer_.DrawStrip(oneToOne_, target);
  composer_.DrawPicture(oneToOne_, target);
  SDL_UnlockTexture(canvas_);

  int w = 0, h = 0, windowW = 0, windowH = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_GetWindowSize(window_, &windowW, &windowH);
  layout_ = FitCanvas(kCanvasWidth, kCanvasHeight, w, h);
  mouseScaleX_ = windowW > 0 ? static_cast<float>(w) / windowW : 1;
  mouseScaleY_ = windowH > 0 ? static_cast<float>(h) / windowH : 1;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{layout_.left, layout_.top, layout_.width, layout_.height};
  SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}
