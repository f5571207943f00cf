#include "5_shell/sdl/embedded_font.h"

#include <string>

#include "1_platform/game_error.h"
#include "assets/embedded_files.h"

namespace {
constexpr unsigned kScreenDpi = 96;
}

TtfFontPtr OpenEmbeddedFont(int points) {
  const EmbeddedFile* file = EmbeddedFont();
  if (!file || !file->data || file->size == 0)
    throw GameError("The overlay font is missing from the game's build");
  SdlRwopsPtr rw(SDL_RWFromConstMem(file->data, static_cast<int>(file->size)));
  if (!rw) throw GameError(std::string("Cannot read the overlay font: ") + SDL_GetError());
  // freesrc = 1: the stream goes to the font, which closes it with itself
  // (or at once when the font cannot be opened).
  TtfFontPtr font(TTF_OpenFontDPIRW(rw.release(), 1, points, kScreenDpi, kScreenDpi));
  if (!font) throw GameError(std::string("Cannot open the overlay font: ") + TTF_GetError());
  return font;
}

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0)
    throw GameError(std::string("Cannot start font rendering: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() { TTF_Quit(); }
