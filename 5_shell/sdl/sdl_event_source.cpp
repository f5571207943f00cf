#include "5_shell/sdl/sdl_event_source.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "1_platform/frame_timer.h"
#include "1_platform/sdl/sdl_keyboard.h"
#include "5_shell/menu_key_mask.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/sdl_presenter.h"

namespace {
#if defined(__EMSCRIPTEN__)
double g_pageWakeTime = 0;
#endif

// Keys by position, like the game's own arrows; Alt+Return is not the menu's.
MenuKey MenuKeyFor(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return MenuKey::Alt;
    case SDL_SCANCODE_F10:
      return MenuKey::F10;
    case SDL_SCANCODE_LEFT:
      return MenuKey::Left;
    case SDL_SCANCODE_RIGHT:
      return MenuKey::Right;
    case SDL_SCANCODE_UP:
      return MenuKey::Up;
    case SDL_SCANCODE_DOWN:
      return MenuKey::Down;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return (key.mod & KMOD_ALT) ? MenuKey::Other : MenuKey::Choose;
    case SDL_SCANCODE_SPACE:
      return MenuKey::Choose;
    case SDL_SCANCODE_ESCAPE:
      return MenuKey::Escape;
    default:
      return MenuKey::Other;
  }
}

#if defined(_WIN32)
// SDL waits on Windows through a window-system timer, which never fires
// sooner than 10 ms and only on the system's tick (15.6 ms on most
// machines): every gap of a few ms between frames would last a whole tick.
// Short sleeps of 1 ms (SDL asks the system for that resolution) instead.
bool WaitEventInShortSleeps(SDL_Event& event, int timeoutMs) {
  const uint64_t until = SDL_GetTicks64() + uint64_t(timeoutMs);
  while (!SDL_PollEvent(&event)) {
    if (SDL_GetTicks64() >= until) return false;
    SDL_Delay(1);
  }
  return true;
}
#endif
}  // namespace

SdlEventSource::SdlEventSource(SDL_Window* window, SdlPresenter* presenter)
    : window_(window),
      presenter_(presenter),
      wakeUpType_(SDL_RegisterEvents(1)),
      x11Wait_(window) {}

#if defined(__EMSCRIPTEN__)
double TakePageWakeTime() {
  const double wake = g_pageWakeTime;
  g_pageWakeTime = 0;
  return wake;
}
#endif

void SdlEventSource::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

void SdlEventSource::WaitEvents(int timeoutMs) {
#if defined(__EMSCRIPTEN__)
  // A page never blocks: the browser's loop is the wait. The next pass
  // comes back from it once timeoutMs has passed; while inactive, every
  // frame's length, so hand-overs are served as they come. The wake is the
  // clock's millisecond itself: a frame due at it starts anywhere within it.
  const double now = emscripten_get_now();
  const int wait = timeoutMs < 0 ? int(FrameTimer::kMinFrameSpacingMs) : timeoutMs;
  g_pageWakeTime = static_cast<double>(static_cast<uint64_t>(now)) + wait;
  PumpEvents();
  return;
#endif
  // Between frames on X: the loop has pumped just before, so only the X
  // connection and the wake-up pipe are waited on (a wait for ever, while
  // inactive, stays SDL's, which anything SDL itself posts ends).
  if (timeoutMs >= 0 && x11Wait_.On()) {
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) x11Wait_.Wait(timeoutMs);
    PumpEvents();
    return;
  }
  SDL_Event event;
#if defined(_WIN32)
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : WaitEventInShortSleeps(event, timeoutMs);
#else
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
#endif
  if (!got) return;
  Dispatch(event);
  PumpEvents();
}

void SdlEventSource::PostWakeUp() {
  if (wakeUpType_ == static_cast<uint32_t>(-1))
    return;  // no user events left: the loop still polls
  SDL_Event event{};
  event.type = wakeUpType_;
  SDL_PushEvent(&event);  // ends SDL's own wait, through the X server
  x11Wait_.Wake();        // ends ours at once
}

bool SdlEventSource::HasFocus() {
#if defined(__EMSCRIPTEN__)
  // A hidden tab is a window in the background, whatever had the focus.
  if (EM_ASM_INT({ return document.hidden ? 1 : 0; })) return false;
#endif
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::pair<int, int> SdlEventSource::ToCanvas(int x, int y) const {
  if (presenter_) presenter_->ToCanvas(x, y);
  return {x, y};
}

void SdlEventSource::MenuChanged(bool changed) {
  if (changed && presenter_) presenter_->Redraw();
}

void SdlEventSource::Dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (onClose) onClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == SDL_GetWindowID(window_)) DispatchWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      if (presenter_) presenter_->MarkLost(false);
      break;
    case SDL_RENDER_DEVICE_RESET:
      if (presenter_) presenter_->MarkLost(true);
      break;
    // Mouse positions come in window pixels; the bar works in canvas pixels.
    case SDL_MOUSEMOTION:
      if (bar_) {
        auto [x, y] = ToCanvas(event.motion.x, event.motion.y);
        MenuChanged(bar_->MouseMove(x, y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (bar_ && event.button.button == SDL_BUTTON_LEFT) {
        auto [x, y] = ToCanvas(event.button.x, event.button.y);
        MenuChanged(bar_->MouseDown(x, y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (bar_ && event.button.button == SDL_BUTTON_LEFT) {
        auto [x, y] = ToCanvas(event.button.x, event.button.y);
        MenuChanged(bar_->MouseUp(x, y));
      }
      break;
    // The game reads its keys as a table each frame; key events go to the
    // menu bar and say which presses were the menu's.
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_KEYUP:
      if (keyMask_)
        keyMask_->KeyReleased(VirtualKeyForKey(event.key.keysym.scancode, event.key.keysym.sym));
      if (bar_) MenuChanged(bar_->KeyUp(MenuKeyFor(event.key.keysym)));
      break;
    default:
      break;  // the wake-up only ends the wait
  }
}

void SdlEventSource::KeyDown(const SDL_KeyboardEvent& event) {
  const bool repeat = event.repeat != 0;
  const bool menuHeld = bar_ && bar_->Active();
  // The bar sees Alt+Enter too, so that Alt no longer counts as pressed alone.
  if (bar_) MenuChanged(bar_->KeyDown(MenuKeyFor(event.keysym), repeat));
  // A press made while the menu holds the keys, or the one that opened it,
  // is the menu's: the game sees that key only once it has been let go.
  if (keyMask_ && !repeat && (menuHeld || (bar_ && bar_->Active())))
    keyMask_->MenuTookPress(VirtualKeyForKey(event.keysym.scancode, event.keysym.sym));
  if (event.keysym.sym == SDLK_RETURN && (event.keysym.mod & KMOD_ALT) && !repeat &&
      onToggleFullScreen)
    onToggleFullScreen();
}

void SdlEventSource::DispatchWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (onClose) onClose();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      if (presenter_) presenter_->WindowChanged();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (bar_) MenuChanged(bar_->MouseLeft());
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (bar_) MenuChanged(bar_->Close());
      break;
    default:
      break;
  }
}
