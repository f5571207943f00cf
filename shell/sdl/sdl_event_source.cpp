/*
 * Takes events from SDL's queue and passes them on: closing and full screen to callbacks, lost
 * textures and window changes to the presenter, the left button and mouse movement to the menu
 * bar. The application loop calls PumpEvents every turn and WaitEvents when no frame is due.
 * PostWakeUp ends such a wait from another thread.
 */
#include "shell/sdl/sdl_event_source.h"

#include "shell/sdl/menu_bar.h"
#include "shell/sdl/sdl_presenter.h"

SdlEventSource::SdlEventSource(SDL_Window* window, SdlPresenter* presenter)
    : window_(window), presenter_(presenter), wakeUpType_(SDL_RegisterEvents(1)) {}

void SdlEventSource::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

// A negative timeout waits without limit. After the first event the rest of the queue is drained
// too, so a burst of events costs one wake-up.
void SdlEventSource::WaitEvents(int timeoutMs) {
  SDL_Event event;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  if (!got) return;
  Dispatch(event);
  PumpEvents();
}

void SdlEventSource::PostWakeUp() {
  if (wakeUpType_ == static_cast<uint32_t>(-1))
    return;  // no user events left: the loop still polls
  SDL_Event event{};
  event.type = wakeUpType_;
  // The event carries no data; once the wait returns, the application loop serves its pending
  // hand-overs.
  SDL_PushEvent(&event);
}

bool SdlEventSource::HasFocus() {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::pair<int, int> SdlEventSource::ToCanvas(int x, int y) const {
  if (presenter_) presenter_->ToCanvas(x, y);
  return {x, y};
}

void SdlEventSource::MenuChanged(bool changed) {
  // Drawn at once, because the application loop runs no frames while the window is inactive.
  if (changed && presenter_) presenter_->Redraw();
}

void SdlEventSource::Dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // SDL can send both a window close and a quit for one closing of the last window, so onClose
      // must bear being called twice.
      if (onClose) onClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == SDL_GetWindowID(window_)) DispatchWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      // The argument tells whether the whole device is lost. Both cases only set flags here;
      // RestoreIfLost does the rebuilding.
      if (presenter_) presenter_->MarkLost(false);
      break;
    case SDL_RENDER_DEVICE_RESET:
      if (presenter_) presenter_->MarkLost(true);
      break;
    case SDL_KEYDOWN:
      // Key repeats are left out, or holding Alt+Enter would keep switching the mode back and
      // forth.
      if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) &&
          !event.key.repeat && onToggleFullScreen)
        onToggleFullScreen();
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
    default:
      break;  // the wake-up only ends the wait; keys are read as a table
  }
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
    default:
      break;
  }
}
