#pragma once
// A screen of a given size for one test: its own Xvfb with the openbox
// window manager, made the current DISPLAY until the test ends. For what
// the shared 1280 x 800 screen cannot show, such as whole-pixel scaling,
// which needs room for twice the canvas.
#include <string>

#include "tests/window/x_server.h"

class PrivateScreen {
 public:
  PrivateScreen(int width, int height);
  ~PrivateScreen();
  PrivateScreen(const PrivateScreen&) = delete;
  PrivateScreen& operator=(const PrivateScreen&) = delete;

  // Empty when the screen is up; otherwise why not (the test skips).
  const std::string& Problem() const { return server_.Problem(); }

 private:
  std::string oldDisplay_;
  bool hadDisplay_ = false;
  XServer server_;
};
