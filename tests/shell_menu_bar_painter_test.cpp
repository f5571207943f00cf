// The painter's text widths, which place every caption of the bar: a text
// measured again, after the coordinates caption has gone through more texts
// than the painter keeps, still has the font's own width.
#include <gtest/gtest.h>

#include <string>

#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/menu_metrics.h"

namespace {
int FontWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

TEST(MenuBarPainterWidths, EveryTextKeepsTheFontsWidthWhateverWasMeasuredBetween) {
  TtfLibrary ttf;
  TtfFontPtr font = OpenEmbeddedFont(kMenuPoints);
  ASSERT_TRUE(font);
  MenuBarPainter painter(font.get());
  const std::string fixed[] = {"File", "game", "save", "", "exit"};
  for (int step = 0; step < 3 * static_cast<int>(MenuBarPainter::kCacheLimit); ++step) {
    // A new coordinates text each step, as while walking, between the fixed ones.
    const std::string coordinates = std::to_string(step * 7) + ".5 " + std::to_string(-step);
    EXPECT_EQ(painter.TextWidth(coordinates), FontWidth(font.get(), coordinates)) << coordinates;
    for (const std::string& text : fixed)
      ASSERT_EQ(painter.TextWidth(text), FontWidth(font.get(), text)) << "'" << text << "'";
  }
  EXPECT_EQ(painter.TextWidth(""), 0);
  EXPECT_GT(painter.TextWidth("File"), 0);
}
}  // namespace
