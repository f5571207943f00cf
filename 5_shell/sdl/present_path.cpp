#include "5_shell/sdl/present_path.h"

#include <cstring>
#include <memory>
#include <string>

#include "1_platform/sdl/x11_window.h"
#include "5_shell/sdl/sdl_presenter.h"
#include "5_shell/sdl/texture_presenter.h"
#include "5_shell/sdl/window_surface_presenter.h"

namespace {
bool Is(const char* value, const char* name) { return value && std::strcmp(value, name) == 0; }
}  // namespace

PresentPath ChoosePresentPath(SDL_Window* window) {
  const char* forced = SDL_getenv("REVERISCAPE_PRESENT");
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (Is(forced, "surface")) return PresentPath::WindowSurface;
  if (Is(forced, "renderer"))
    return Is(driver, "software") ? PresentPath::SoftwareRenderer : PresentPath::Renderer;
  if (Is(driver, "software")) return PresentPath::WindowSurface;
  if (driver && *driver) return PresentPath::Renderer;  // a renderer asked for by name
  // Windows gives a window a surface of its own too (a GDI bitmap); under
  // Wine on a machine without a GPU the renderer costs 15 times more.
  if (Is(SDL_GetCurrentVideoDriver(), "windows")) return PresentPath::WindowSurface;
  // In a page it is a 2-D canvas: without a GPU a seventh of the CPU of the
  // WebGL renderer (bench/web_present.sh).
  if (Is(SDL_GetCurrentVideoDriver(), "emscripten")) return PresentPath::WindowSurface;
  // Only X11 gives a window a surface of its own; elsewhere SDL would
  // build it on a renderer anyway.
  if (!Is(SDL_GetCurrentVideoDriver(), "x11")) return PresentPath::Renderer;
  const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && !Is(soft, "0")) return PresentPath::WindowSurface;
  return XServerOffersDirectRendering(window) ? PresentPath::Renderer : PresentPath::WindowSurface;
}

std::unique_ptr<SdlPresenter> MakePresenter(SDL_Window* window, ScaleMode mode) {
  // Whatever draws into the window's surface (our scaler or SDL's software
  // renderer) writes the native X11 image: with acceleration on, SDL would
  // back that surface with a GL texture and bring the rasteriser back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const PresentPath path = ChoosePresentPath(window);
  if (path == PresentPath::WindowSurface) {
    if (auto surface = WindowSurfacePresenter::Create(window, mode)) return surface;
    // No 32-bit surface of its own: SDL's software renderer draws into
    // whatever the window has.
    return std::make_unique<TexturePresenter>(window, true, mode);
  }
  return std::make_unique<TexturePresenter>(window, path == PresentPath::SoftwareRenderer, mode);
}
