#include "5_shell/sdl/window_mode.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "1_platform/sdl/x11_window.h"
#include "5_shell/sdl/menu_metrics.h"

namespace {
// Room for a title bar and borders, which the usable area does not leave.
constexpr int kFrameWidth = 16, kFrameHeight = 48;

SDL_Rect Desktop() {
  SDL_Rect r{0, 0, kCanvasWidth, kCanvasHeight};
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    r.w = mode.w;
    r.h = mode.h;
  }
  return r;
}

PixelSize FirstSize() {
  SDL_Rect usable = Desktop();
  SDL_GetDisplayUsableBounds(0, &usable);
  return WindowMode::FirstWindowSize(usable.w, usable.h);
}

// A remembered place counts only while part of the window's title bar is on
// some display: a monitor unplugged since must not hide the window.
bool OnSomeDisplay(WindowPlace place, int width) {
  const SDL_Rect bar{place.x, place.y, width, kFrameHeight};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_HasIntersection(&bar, &display)) return true;
  }
  return false;
}

PixelSize WindowSizeOf(const RememberedWindow& remembered) {
  if (remembered.size) return {remembered.size->w, remembered.size->h};
  return FirstSize();
}

std::optional<WindowPlace> UsablePlace(const RememberedWindow& remembered, int width) {
  if (remembered.place && OnSomeDisplay(*remembered.place, width)) return remembered.place;
  return std::nullopt;
}
}  // namespace

PixelSize WindowMode::FirstWindowSize(int usableW, int usableH) {
  return LargestWholeMultiple(kCanvasWidth, kCanvasHeight, usableW - kFrameWidth,
                              usableH - kFrameHeight);
}

SDL_Window* WindowMode::CreateGameWindow(const char* title, bool fullScreen,
                                         const RememberedWindow& remembered) {
#if defined(__EMSCRIPTEN__)
  // In a page the canvas holds the picture at its own size; the page scales
  // it (whole pixels when twice fits) and owns full screen.
  (void)fullScreen;
  (void)remembered;
  return SDL_CreateWindow(title, 0, 0, kCanvasWidth, kCanvasHeight, SDL_WINDOW_HIDDEN);
#endif
  if (fullScreen) {
    // As large as the desktop from the start: with no window manager to
    // honour the full-screen request, the window still covers the screen.
    // The request itself waits for the first frame (FinishStart): SDL waits
    // up to a tenth of a second for the manager to act on it.
    const SDL_Rect d = Desktop();
    return SDL_CreateWindow(title, 0, 0, d.w, d.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  }
  const PixelSize s = WindowSizeOf(remembered);
  const auto place = UsablePlace(remembered, s.w);
  return SDL_CreateWindow(title, place ? place->x : SDL_WINDOWPOS_CENTERED,
                          place ? place->y : SDL_WINDOWPOS_CENTERED, s.w, s.h,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
}

WindowMode::WindowMode(SDL_Window* window, bool fullScreen, const RememberedWindow& remembered)
    : window_(window), fullScreen_(fullScreen), knownSize_(remembered.size.has_value()) {
  if (fullScreen_) {
    windowSize_ = WindowSizeOf(remembered);
  } else {
    SDL_GetWindowSize(window_, &windowSize_.w, &windowSize_.h);
  }
  windowPlace_ = UsablePlace(remembered, windowSize_.w);
}

RememberedWindow WindowMode::Window() const {
  RememberedWindow w;
  if (fullScreen_) {
    if (knownSize_) w.size = WindowSize{windowSize_.w, windowSize_.h};
    w.place = windowPlace_;
    return w;
  }
  WindowSize size;
  SDL_GetWindowSize(window_, &size.w, &size.h);
  WindowPlace place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  w.size = size;
  w.place = place;
  return w;
}

void WindowMode::FinishStart() {
#if defined(__EMSCRIPTEN__)
  return;  // the page asks for full screen, on the player's gesture
#endif
  if (fullScreen_ && !started_ && WindowManagerRuns(window_))
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A new window's place is taken for its frame's corner; once it is shown,
  // with its frame known, the remembered place is the inside's again, as
  // the place was read, so the window does not creep down by a title bar
  // at every start.
  if (!fullScreen_ && !started_ && windowPlace_)
    SDL_SetWindowPosition(window_, windowPlace_->x, windowPlace_->y);
  started_ = true;
}

void WindowMode::Toggle() {
  started_ = true;
  switched_ = true;
#if defined(__EMSCRIPTEN__)
  EM_ASM({
    if (Module.toggleFullScreen) Module.toggleFullScreen();
  });
  return;
#endif
  if (fullScreen_)
    ToWindow();
  else
    ToFullScreen();
}

void WindowMode::ToWindow() {
  if (SDL_SetWindowFullscreen(window_, 0) != 0) return;
  fullScreen_ = false;
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowResizable(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowSize_.w, windowSize_.h);
  if (windowPlace_)
    SDL_SetWindowPosition(window_, windowPlace_->x, windowPlace_->y);
  else
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void WindowMode::ToFullScreen() {
  // Kept for the way back.
  SDL_GetWindowSize(window_, &windowSize_.w, &windowSize_.h);
  WindowPlace place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  windowPlace_ = place;
  knownSize_ = true;
  fullScreen_ = true;
  if (WindowManagerRuns(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Nobody would act on the request: cover the screen by hand, as at the start.
  const SDL_Rect d = Desktop();
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, d.x, d.y);
  SDL_SetWindowSize(window_, d.w, d.h);
}
