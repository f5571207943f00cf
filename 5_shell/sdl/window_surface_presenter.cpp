#include "5_shell/sdl/window_surface_presenter.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "1_platform/game_error.h"
#include "5_shell/sdl/menu_metrics.h"

namespace {
// Frames to wait for the window manager to honour a smaller size before
// the game gives up: some seconds of play.
constexpr int kPatienceFrames = 300;

// The next size to ask for when a window has no surface: the desktop's
// usable area first (a window beyond it shows nothing more), then half the
// area at a time; never below the canvas.
PixelSize SmallerWindow(SDL_Window* window, int w, int h) {
  SDL_Rect usable{0, 0, w, h};
  SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable);
  PixelSize s{w, h};
  if (w > usable.w || h > usable.h) {
    s = {std::min(w, usable.w), std::min(h, usable.h)};
  } else {
    s = {static_cast<int>(w / std::sqrt(2.0)), static_cast<int>(h / std::sqrt(2.0))};
  }
  return {std::max(s.w, kCanvasWidth), std::max(s.h, kCanvasHeight)};
}

// A new window image is fresh memory that the first fill would fault in a
// page at a time (8 MB at 1920 x 1080, the longest step before the first
// picture); asked for in one go, the kernel is quicker. Where it cannot
// (an older kernel), the fill faults them in as before.
void PrefaultForWriting(const SDL_Surface* surface) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || (page & (page - 1)) != 0) return;
  const auto first = reinterpret_cast<uintptr_t>(surface->pixels);
  const uintptr_t begin = first & ~(page - 1);
  const uintptr_t end = first + static_cast<uintptr_t>(surface->pitch) * surface->h;
  (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}
}  // namespace

std::unique_ptr<WindowSurfacePresenter> WindowSurfacePresenter::Create(SDL_Window* window,
                                                                       ScaleMode mode) {
  // The window's own X11 image, not a texture of a hidden renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !CanvasComposer::Supports(surface->format->format)) return nullptr;
  return std::unique_ptr<WindowSurfacePresenter>(new WindowSurfacePresenter(window, surface, mode));
}

WindowSurfacePresenter::WindowSurfacePresenter(SDL_Window* window, SDL_Surface* surface,
                                               ScaleMode mode)
    : SdlPresenter(surface->format->format, "window surface", mode),
      window_(window),
      surface_(surface) {}

bool WindowSurfacePresenter::Prepare() {
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  // A size that had no surface is tried again only once the window changed.
  if (!surface_ && !stale_ && windowW == failedW_ && windowH == failedH_) {
    if (++waitedFrames_ > kPatienceFrames)
      throw GameError("Cannot draw into the game's window at " + std::to_string(windowW) + " x " +
                      std::to_string(windowH) + ": " + failure_ + " (the window keeps that size)");
    return false;
  }
  SDL_Surface* now = SDL_GetWindowSurface(window_);
  if (!now) {
    DropSurface(windowW, windowH);
    return false;
  }
  // SDL may free the old surface and make the new one at the same address:
  // its size tells them apart.
  if (now == surface_ && now->w == width_ && now->h == height_ && !stale_ && scaler_) return false;
  width_ = now->w;
  height_ = now->h;
  surface_ = now;
  stale_ = false;
  PrefaultForWriting(surface_);
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  layout_ = FitCanvas(kCanvasWidth, kCanvasHeight, surface_->w, surface_->h, mode_);
  scaler_.emplace(layout_);
  return true;
}

// SDL frees the old surface before it tries to make the new one: nothing of
// it may be kept, and the window is asked for a size that can have one.
void WindowSurfacePresenter::DropSurface(int windowW, int windowH) {
  surface_ = nullptr;
  scaler_.reset();
  layout_ = {};  // no canvas under the mouse either
  failure_ = SDL_GetError();
  failedW_ = windowW;
  failedH_ = windowH;
  stale_ = false;
  waitedFrames_ = 0;
  const std::string size = std::to_string(windowW) + " x " + std::to_string(windowH);
  const bool fullScreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  if (fullScreen || (windowW <= kCanvasWidth && windowH <= kCanvasHeight))
    throw GameError("Cannot draw into the game's window at " + size + ": " + failure_);
  const PixelSize smaller = SmallerWindow(window_, windowW, windowH);
  std::fprintf(stderr, "reveriscape: cannot draw into the window at %s (%s); asking for %d x %d\n",
               size.c_str(), failure_.c_str(), smaller.w, smaller.h);
  SDL_SetWindowSize(window_, smaller.w, smaller.h);
}

ScreenTarget WindowSurfacePresenter::Target() const {
  return {static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h};
}

void WindowSurfacePresenter::Show(const std::vector<CanvasRect>* changed) {
  const bool whole = Prepare();
  if (!surface_ || !scaler_) return;
  if (whole) changed = nullptr;
  const bool barChanged = composer_.RefreshBar();
  if (barChanged && changed && composer_.Uncovered().w > 0) {
    uncovering_ = *changed;
    uncovering_.push_back(composer_.Uncovered());
    changed = &uncovering_;
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const ScreenTarget target = Target();
  if (whole)
    composer_.DrawStrip(*scaler_, target);
  else if (barChanged && composer_.StripChanged().w > 0)
    composer_.DrawStrip(*scaler_, target, composer_.StripChanged());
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
    if (strip && composer_.StripChanged().w > 0) add(composer_.StripChanged());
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

void WindowSurfacePresenter::ReadyFirstPicture() {
  // Taken and filled as the first frame would; that frame lays everything
  // out anew and fills again, by then without a page to fault in.
  if (Prepare()) stale_ = true;
}

void WindowSurfacePresenter::Redraw() { Show(nullptr); }

void WindowSurfacePresenter::WindowChanged() {
  stale_ = true;
  Show(nullptr);
}
