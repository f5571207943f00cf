#include "5_shell/sdl/texture_presenter.h"

#include <string>

#include "1_platform/game_error.h"
#include "1_platform/smooth_taps.h"
#include "5_shell/sdl/menu_metrics.h"

TexturePresenter::Made TexturePresenter::MakeRenderer(SDL_Window* window, bool softwareOnly) {
  // Pixels stay square blocks when the canvas is scaled.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  Made m;
  if (!softwareOnly) m.renderer.reset(SDL_CreateRenderer(window, -1, 0));
  if (!m.renderer) m.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!m.renderer)
    throw GameError(std::string("Cannot draw into the game's window: ") + SDL_GetError());
  // The renderer's first 32-bit format that we can write: no conversion on upload.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m.renderer.get(), &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (CanvasComposer::Supports(info.texture_formats[i])) {
        m.format = info.texture_formats[i];
        break;
      }
  return m;
}

TexturePresenter::TexturePresenter(SDL_Window* window, bool softwareOnly, ScaleMode mode)
    : TexturePresenter(window, softwareOnly, mode, MakeRenderer(window, softwareOnly)) {}

// `made` keeps the renderer until it is moved in: should the composer
// throw while the base is built, the renderer goes with `made`.
TexturePresenter::TexturePresenter(SDL_Window* window, bool softwareOnly, ScaleMode mode, Made made)
    : SdlPresenter(
          made.format,
          std::string("renderer ") +
              [&] {
                SDL_RendererInfo info{};
                return SDL_GetRendererInfo(made.renderer.get(), &info) == 0 ? info.name : "?";
              }(),
          mode),
      window_(window),
      softwareOnly_(softwareOnly),
      renderer_(std::move(made.renderer)),
      format_(made.format),
      oneToOne_(FitCanvas(kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight)) {
  if (!CreateTexture())
    throw GameError(std::string("Cannot make the game's picture texture: ") + SDL_GetError());
}

bool TexturePresenter::CreateTexture() {
  grown_.reset();   // made again when next needed
  canvas_.reset();  // the old one goes before its successor is asked for
  canvas_.reset(SDL_CreateTexture(renderer_.get(), format_, SDL_TEXTUREACCESS_STREAMING,
                                  kCanvasWidth, kCanvasHeight));
  if (canvas_) SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);  // every pixel is opaque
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
    canvas_.reset();
    renderer_.reset();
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
  if (SDL_LockTexture(canvas_.get(), nullptr, &pixels, &pitch) != 0) return;
  const ScreenTarget target{static_cast<uint32_t*>(pixels), pitch / 4, kCanvasWidth, kCanvasHeight};
  composer_.DrawStrip(oneToOne_, target);
  composer_.DrawPicture(oneToOne_, target);
  SDL_UnlockTexture(canvas_.get());

  int w = 0, h = 0, windowW = 0, windowH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  SDL_GetWindowSize(window_, &windowW, &windowH);
  layout_ = FitCanvas(kCanvasWidth, kCanvasHeight, w, h, mode_);
  mouseScaleX_ = windowW > 0 ? static_cast<float>(w) / windowW : 1;
  mouseScaleY_ = windowH > 0 ? static_cast<float>(h) / windowH : 1;

  const SDL_Rect dst{layout_.left, layout_.top, layout_.width, layout_.height};
  SDL_Texture* shown = layout_.smooth && GrowCanvas(dst) ? grown_.get() : canvas_.get();
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), shown, nullptr, &dst);
  SDL_RenderPresent(renderer_.get());
}

// The same two steps as the window surface's scaler: square blocks of the
// next whole factor (nearest), then the linear stretch (the texture's own
// filter) onto the window.
bool TexturePresenter::GrowCanvas(const SDL_Rect& dst) {
  const int w = kCanvasWidth * SmoothPrescale(kCanvasWidth, dst.w);
  const int h = kCanvasHeight * SmoothPrescale(kCanvasHeight, dst.h);
  if (!grown_ || grownW_ != w || grownH_ != h) {
    grown_.reset();
    if (!SDL_RenderTargetSupported(renderer_.get())) return false;
    grown_.reset(SDL_CreateTexture(renderer_.get(), format_, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!grown_) return false;
    SDL_SetTextureBlendMode(grown_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(grown_.get(), SDL_ScaleModeLinear);
    grownW_ = w;
    grownH_ = h;
  }
  if (SDL_SetRenderTarget(renderer_.get(), grown_.get()) != 0) return false;
  const bool copied = SDL_RenderCopy(renderer_.get(), canvas_.get(), nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return copied;
}
