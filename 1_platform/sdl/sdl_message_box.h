#pragma once
// Start-up failures the player must read: a modal message box, and the same
// line on standard error for whoever started the game from a terminal.
// Closing the box through the window manager, SIGINT or SIGTERM while it is
// open are close requests: the box goes and the application terminates.
// Where those could not be watched (the system refused a thread), no box
// is shown: the line on standard error is the message.
#include <SDL.h>

#include "1_platform/platform_services.h"

class SdlMessageBoxSink : public MessageBoxSink {
 public:
  explicit SdlMessageBoxSink(SDL_Window* parent = nullptr) : parent_(parent) {}
  void SetParent(SDL_Window* parent) { parent_ = parent; }
  void ShowError(const std::string& caption, const std::string& text) override;

 private:
  SDL_Window* parent_;
};
