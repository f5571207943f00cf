#include "5_shell/sdl/present_path.h"

#include <SDL_syswm.h>

#include <cstring>
#include <memory>
#include <string>

#include "5_shell/sdl/sdl_presenter.h"
#include "5_shell/sdl/texture_presenter.h"
#include "5_shell/sdl/window_surface_presenter.h"

namespace {
bool Is(const char* value, const char* name) { return value && std::strcmp(value, name) == 0; }
}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// The few Xlib calls we need, from the library SDL has loaded already
// rather than linked against.
struct Xlib {
  void* handle = SDL_LoadObject("libX11.so.6");
  ~Xlib() {
    if (handle) SDL_UnloadObject(handle);
  }
  template <class F>
  F Get(const char* name) const {
    return handle ? reinterpret_cast<F>(SDL_LoadFunction(handle, name)) : nullptr;
  }
};

Display* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  return wm.info.x11.display;
}
}  // namespace

bool XServerOffersDirectRendering(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  const Xlib xlib;
  auto query = xlib.Get<int (*)(Display*, const char*, int*, int*, int*)>("XQueryExtension");
  if (!display || !query) return true;
  int opcode = 0, event = 0, error = 0;
  return query(display, "DRI3", &opcode, &event, &error) ||
         query(display, "DRI2", &opcode, &event, &error);
}

bool WindowManagerRuns(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  const Xlib xlib;
  auto intern = xlib.Get<Atom (*)(Display*, const char*, int)>("XInternAtom");
  auto root = xlib.Get<Window (*)(Display*)>("XDefaultRootWindow");
  auto property =
      xlib.Get<int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                       unsigned long*, unsigned char**)>("XGetWindowProperty");
  auto release = xlib.Get<int (*)(void*)>("XFree");
  if (!display || !intern || !root || !property || !release) return true;
  const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", 1);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = property(display, root(display), check, 0, 1, 0, AnyPropertyType, &type,
                              &format, &items, &after, &data) == Success &&
                     items > 0;
  if (data) release(data);
  return found;
}
#else
// Without X11 there is no X server to ask: what SDL's own drivers do.
bool XServerOffersDirectRendering(SDL_Window*) { return true; }
bool WindowManagerRuns(SDL_Window*) { return true; }
#endif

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
  // Only X11 gives a window a surface of its own; elsewhere SDL would
  // build it on a renderer anyway.
  if (!Is(SDL_GetCurrentVideoDriver(), "x11")) return PresentPath::Renderer;
  const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && !Is(soft, "0")) return PresentPath::WindowSurface;
  return XServerOffersDirectRendering(window) ? PresentPath::Renderer : PresentPath::WindowSurface;
}

std::unique_ptr<SdlPresenter> MakePresenter(SDL_Window* window) {
  // Whatever draws into the window's surface (our scaler or SDL's software
  // renderer) writes the native X11 image: with acceleration on, SDL would
  // back that surface with a GL texture and bring the rasteriser back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const PresentPath path = ChoosePresentPath(window);
  if (path == PresentPath::WindowSurface) {
    if (auto surface = WindowSurfacePresenter::Create(window)) return surface;
    // No 32-bit surface of its own: SDL's software renderer draws into
    // whatever the window has.
    return std::make_unique<TexturePresenter>(window, true);
  }
  return std::make_unique<TexturePresenter>(window, path == PresentPath::SoftwareRenderer);
}
