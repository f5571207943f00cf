#pragma once
// Full screen on the desktop or a resizable window, switched by Alt+Enter.
// The window's first size and place are the ones the player's settings
// remember, else the largest whole multiple of the canvas that fits the
// desktop (less room for the window manager's frame), in the middle; after
// that it keeps whatever size and place the player gave it.
#include <SDL.h>

#include <optional>

#include "1_platform/canvas_layout.h"
#include "5_shell/settings/game_settings.h"

// The window as the player left it; either part may be unknown.
struct RememberedWindow {
  std::optional<WindowSize> size;
  std::optional<WindowPlace> place;
  bool operator==(const RememberedWindow&) const = default;
};

class WindowMode {
 public:
  // Creates the game's window, hidden, in the mode asked for; null (with
  // SDL's error) when none can be made.
  static SDL_Window* CreateGameWindow(const char* title, bool fullScreen,
                                      const RememberedWindow& remembered = {});

  WindowMode(SDL_Window* window, bool fullScreen, const RememberedWindow& remembered = {});

  bool FullScreen() const { return fullScreen_; }
  // Whether the player has switched between full screen and window.
  bool Switched() const { return switched_; }
  // The window's size and place: as they are while in a window, as they
  // will be again while in full screen.
  RememberedWindow Window() const;
  void Toggle();
  // After the first frame: a full-screen start asks the window manager for
  // full screen now, so the first picture does not wait for its answer.
  void FinishStart();

  // The first window size for a desktop's usable area.
  static PixelSize FirstWindowSize(int usableW, int usableH);

 private:
  void ToWindow();
  void ToFullScreen();

  SDL_Window* window_;
  bool fullScreen_;
  PixelSize windowSize_;
  std::optional<WindowPlace> windowPlace_;  // unknown: the middle of the desktop
  bool knownSize_ = false;                  // the player's or remembered, not just the first fit
  bool started_ = false;
  bool switched_ = false;
};
