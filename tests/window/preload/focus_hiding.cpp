// Preloaded into the game by a window test (LD_PRELOAD): a window manager
// slow to hand out the focus. While the file REVERISCAPE_HIDE_FOCUS_WHILE
// names exists, the game's own look at its window's flags never finds the
// keyboard focus there, whatever the window manager did; SDL's inner
// workings, which never call through here, are left alone.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" Uint32 SDL_GetWindowFlags(SDL_Window* window) {
  using Flags = Uint32 (*)(SDL_Window*);
  static const Flags next = reinterpret_cast<Flags>(dlsym(RTLD_NEXT, "SDL_GetWindowFlags"));
  const Uint32 flags = next ? next(window) : 0;
  const char* path = std::getenv("REVERISCAPE_HIDE_FOCUS_WHILE");
  if (path && *path && access(path, F_OK) == 0) return flags & ~Uint32{SDL_WINDOW_INPUT_FOCUS};
  return flags;
}
