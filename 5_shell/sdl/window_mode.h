#pragma once
// Full screen on the desktop or a resizable window, switched by Alt+Enter.
// The window's first size is the largest whole multiple of the canvas that
// fits the desktop (less room for the window manager's frame); after that
// it keeps whatever size the player gave it, for the rest of the run.
#include <SDL.h>

#include "1_platform/canvas_layout.h"

class WindowMode {
 public:
  // Creates the game's window, hidden, in the mode asked for; null (with
  // SDL's error) when none can be made.
  static SDL_Window* CreateGameWindow(const char* title, bool fullScreen);

  WindowMode(SDL_Window* window, bool fullScreen);

  bool FullScreen() const { return fullScreen_; }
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
  bool started_ = false;
};
