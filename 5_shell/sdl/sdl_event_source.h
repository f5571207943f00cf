#pragma once
// The window system's queue on SDL: dispatches window, quit, mouse and key
// events (mouse and keys drive the game's own menu bar), wakes from other
// threads with a user event, and reports whether the window has the input
// focus. It tells the game's keyboard which presses went to the menu bar.
#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include <cstdint>
#include <functional>
#include <utility>

#include "1_platform/platform_services.h"
#include "1_platform/sdl/x11_wait.h"

class MenuBar;
class MenuKeyMask;
class SdlPresenter;

class SdlEventSource : public EventSource {
 public:
  // Main thread, after SDL_Init: registers the wake-up event.
  SdlEventSource(SDL_Window* window, SdlPresenter* presenter);

  // What closing the window or a quit request does (the form closes).
  std::function<void()> onClose;
  // What Alt+Enter does (full screen and window change places).
  std::function<void()> onToggleFullScreen;
  void SetMenuBar(MenuBar* bar) { bar_ = bar; }
  void SetKeyMask(MenuKeyMask* mask) { keyMask_ = mask; }

  void PumpEvents() override;
  void WaitEvents(int timeoutMs) override;
  void PostWakeUp() override;  // any thread
  bool HasFocus() override;

  void Dispatch(const SDL_Event& event);

 private:
  void DispatchWindowEvent(const SDL_WindowEvent& event);
  void MenuChanged(bool changed);
  void KeyDown(const SDL_KeyboardEvent& event);
  std::pair<int, int> ToCanvas(int x, int y) const;

  SDL_Window* window_;
  SdlPresenter* presenter_;
  MenuBar* bar_ = nullptr;
  MenuKeyMask* keyMask_ = nullptr;
  uint32_t wakeUpType_;
  X11Wait x11Wait_;  // on an X server: waits between frames, woken by a pipe
};

// The clock of the frame timer: milliseconds since SDL started, 32 bits;
// in a page, since the page opened, so that the page's loop knows to the
// fraction of a millisecond when the next one begins.
class SdlClock : public Clock {
 public:
#if defined(__EMSCRIPTEN__)
  uint32_t NowMs() override {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
  }
#else
  uint32_t NowMs() override { return SDL_GetTicks(); }
#endif
};

#if defined(__EMSCRIPTEN__)
// Main thread: the page time (SdlClock's) at which the page's loop should
// come back for its next pass, as the last pass's wait asked; 0 when no
// wait was asked (straight back). Taking it resets it to 0.
double TakePageWakeTime();
#endif
