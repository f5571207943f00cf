/*
 * Points DISPLAY and the test's current screen at a new server once it is up, and puts DISPLAY
 * back on destruction, before the server member goes.
 */
#include "tests/window/private_screen.h"

#include <cstdlib>
#include <string>

#include "tests/window/test_screen.h"

namespace {
std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}
}  // namespace

PrivateScreen::PrivateScreen(int width, int height)
    : server_(Size(width, height), /*windowManager=*/true) {
  // Saved before the early return, since the destructor restores DISPLAY either way.
  if (const char* d = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    oldDisplay_ = d;
  }
  if (!Problem().empty()) return;
  setenv("DISPLAY", server_.Display().c_str(), 1);
  SetScreenOfThisTest(&server_);
}

PrivateScreen::~PrivateScreen() {
  SetScreenOfThisTest(nullptr);
  if (hadDisplay_)
    setenv("DISPLAY", oldDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
