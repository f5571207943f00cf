#pragma once
// Reads the menu bar off a screenshot: the strip is drawn again, at canvas
// size, with the game's own font and painter for a guessed "!!!" caption,
// and compared with the screen's strip pixel by pixel. The guess that
// matches is what the bar shows (the hero's coordinates while it plays).
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/menu.h"
#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "tests/window/game_window_driver.h"

class MenuStripReader {
 public:
  MenuStripReader();
  ~MenuStripReader();
  MenuStripReader(const MenuStripReader&) = delete;
  MenuStripReader& operator=(const MenuStripReader&) = delete;

  // The strip's canvas pixels, row by row, as the screenshot shows them.
  static std::vector<Rgb> StripOf(const Screenshot& shot, const Letterbox& box);

  // How many strip pixels differ from the bar with this caption for "!!!".
  int Mismatch(const std::vector<Rgb>& strip, const std::string& caption);

  // The hero's X when the bar reads "X Y" for the given Y: the X in [from, to]
  // whose drawing matches best, if it matches at all.
  std::optional<int> ReadX(const std::vector<Rgb>& strip, int y, int from, int to);

  // A strip that differs from a drawn one in no more pixels than this
  // shows the same caption; one wrong digit costs dozens of pixels.
  static constexpr int kSameCaption = 12;

 private:
  TtfLibrary ttf_;
  TtfFontPtr font_;
  MenuBarPainter painter_;
  SdlSurfacePtr surface_;
  SdlRendererPtr renderer_;  // draws into surface_, so goes first
  TMenuItem exit1_, file_, n1_, game_, n3_, save_;
  TMainMenu menu_;
  MenuBar bar_;
};
