#include "1_platform/sdl/sdl_message_box.h"

#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "1_platform/application.h"
#include "1_platform/box_lines.h"
#include "1_platform/close_request_watch.h"

namespace {
// A quit request (SIGINT or SIGTERM caught by SDL) that is already waiting.
bool QuitAlreadyRequested() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_PumpEvents();
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}
}  // namespace

void SdlMessageBoxSink::ShowError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
#if defined(__EMSCRIPTEN__)
  // A page cannot stop for a modal box: the page shows the message beside
  // the game, which goes on as it does after the player's OK.
  EM_ASM(
      {
        if (Module.showGameMessage) Module.showGameMessage(UTF8ToString($0), UTF8ToString($1));
      },
      caption.c_str(), text.c_str());
  return;
#endif
  if (QuitAlreadyRequested()) {
    Application.Terminate();
    return;
  }
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  // The box is as wide as its longest line: one line a sentence keeps it
  // on a small screen.
  const std::string lines = BoxLines(text);
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_ERROR, parent_, caption.c_str(), lines.c_str(), 1, &ok, nullptr};
  int button = 0;
  bool closed = false;
  {
    CloseRequestWatch watch;
    // Without its watch a box would hold SIGINT and SIGTERM back for as
    // long as it is up: the line above is then all the player gets, and
    // the game goes on as after OK.
    const bool shown = watch.On() && SDL_ShowMessageBox(&box, &button) == 0;
    // Closed by a signal, or by the window manager (no button then).
    closed = watch.Requested() || (shown && button < 0);
  }
  if (closed) Application.Terminate();
}
