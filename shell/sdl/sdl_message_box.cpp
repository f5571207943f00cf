/*
 * Writes the error to stderr and flushes it before the message box blocks the caller.
 */
#include "shell/sdl/sdl_message_box.h"

#include <cstdio>

void SdlMessageBoxSink::ShowError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent_);
}
