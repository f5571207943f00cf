#include "5_shell/sdl/window_surface_presenter.h"

#include <algorithm>

#include "5_shell/sdl/menu_metrics.h"

std::unique_ptr<WindowSurfacePresenter> WindowSurfacePresenter::Create(SDL_Window* window) {
  // The window's own X11 image, not a texture of a hidden renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !CanvasComposer::Supports(surface->format->format)) return nullptr;
  return std::unique_ptr<WindowSurfacePresenter>(new WindowSurfacePresenter(window, surface));
}

WindowSurfacePresenter::WindowSurfacePresenter(SDL_Window* window, SDL_Surface* surface)
    : SdlPresenter(surface->format->format, "window surface"), window_(window), surface_(surface) {}

bool WindowSurfacePresenter::Prepare() {
  SDL_Surface* now = SDL_GetWindowSurface(window_);
  if (!now) return false;
  // SDL may free the old surface and make the new one at the same address:
  // its size tells them apart.
  if (now == surface_ && now->w == width_ && now->h == height_ && !stale_ && scaler_) return false;
  width_ = now->w;
  height_ = now->h;
  surface_ = now;
  stale_ = false;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  layout_ = FitCanvas(kCanvasWidth, kCanvasHeight, surface_->w, surface_->h);
  scaler_.emplace(layout_);
  return true;
}

ScreenTarget WindowSurfacePresenter::Target() const {
  return {static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h};
}

void WindowSurfacePresenter::Show(const std::vector<CanvasRect>* changed) {
  const bool whole = Prepare();
  if (!scaler_) return;
  if (whole) changed = nullptr;
  const bool barChanged = composer_.RefreshBar();
  if (barChanged && changed && composer_.Uncovered().w > 0) {
    uncovering_ = *changed;
    uncovering_.push_back(composer_.Uncovered());
    changed = &uncovering_;
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const ScreenTarget target = Target();
  if (whole || barChanged) composer_.DrawStrip(*scaler_, target);
  if (changed)
    composer_.DrawPicture(*scaler_, target, *changed);
  else
    composer_.DrawPicture(*scaler_, target);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  Send(whole, whole || barChanged, changed);
}

void WindowSurfacePresenter::Send(bool whole, bool strip, const std::vector<CanvasRect>* changed) {
  std::vector<SDL_Rect>& rects = rects_;
  rects.clear();
  // Never beyond the surface, nor beyond the window as SDL sees it now: a
  // rectangle the X server finds outside its image ends the program.
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const int maxW = std::min(surface_->w, windowW), maxH = std::min(surface_->h, windowH);
  auto add = [&](const CanvasRect& area) {
    const ScreenRect r = scaler_->Covered(area);
    const int x1 = std::min(r.x + r.w, maxW), y1 = std::min(r.y + r.h, maxH);
    if (x1 > r.x && y1 > r.y) rects.push_back({r.x, r.y, x1 - r.x, y1 - r.y});
  };
  if (whole) {
    rects.push_back({0, 0, maxW, maxH});
  } else {
    if (strip) add(CanvasComposer::kStrip);
    if (changed) {
      for (const CanvasRect& area : *changed) add(area);
      if (composer_.Dropdown().w > 0) add(composer_.Dropdown());
    } else {
      add(CanvasComposer::kPicture);
    }
  }
  if (rects.empty()) return;  // nothing on the screen changed
  // A failure means SDL dropped the surface (the window changed): the next
  // frame takes a new one and draws everything.
  if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
    stale_ = true;
}

void WindowSurfacePresenter::Redraw() { Show(nullptr); }

void WindowSurfacePresenter::WindowChanged() {
  stale_ = true;
  Show(nullptr);
}
