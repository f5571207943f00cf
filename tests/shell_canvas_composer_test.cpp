// What the window shows, composed headless: the menu strip and an open
// dropdown from the painter, the picture through the colour table; a frame
// that redraws only the areas TakePicture reports leaves the screen exactly
// as a full redraw would.
#include <gtest/gtest.h>

#include <vector>

#include "5_shell/sdl/canvas_composer.h"
#include "5_shell/sdl/embedded_font.h"

namespace {
constexpr uint32_t kXrgb = SDL_PIXELFORMAT_RGB888;

class CanvasComposerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exit1 = {"exit1", "exit", nullptr, {}};
    file = {"File1", "File", nullptr, {&exit1}};
    n3 = {"N3", "!!!", nullptr, {}};
    menu.Items = {&file, &n3};
  }

  struct Screen {
    int w, h;
    std::vector<uint32_t> pixels;
    Screen(int width, int height) : w(width), h(height), pixels(size_t(width) * height, 0) {}
    ScreenTarget Target() { return {pixels.data(), w, w, h}; }
  };

  TtfLibrary ttf;
  TtfFontPtr font = OpenEmbeddedFont(kMenuPoints);
  MenuBarPainter painter{font.get()};
  TMenuItem exit1, file, n3;
  TMainMenu menu;
  MenuBar bar{&menu, [this](const std::string& s) { return painter.TextWidth(s); }};
  CanvasComposer composer{kXrgb};
  CanvasScaler scaler{FitCanvas(kCanvasWidth, kCanvasHeight, 1920, 1080)};
};

TEST_F(CanvasComposerTest, ScreenShowsTheStripAndThePictureInTheirPlaces) {
  Surface16 picture;
  picture.Fill(Rgb565(0, 255, 0));
  composer.TakePicture(picture);
  composer.SetMenuBar(&bar, &painter);
  ASSERT_TRUE(composer.RefreshBar());
  EXPECT_FALSE(composer.RefreshBar()) << "nothing changed: nothing to paint";
  Screen screen(1920, 1080);
  composer.DrawStrip(scaler, screen.Target());
  composer.DrawPicture(scaler, screen.Target());
  const CanvasLayout& l = scaler.Layout();
  auto at = [&](int cx, int cy) {
    return screen.pixels[size_t(l.WindowY(cy)) * screen.w + l.WindowX(cx)];
  };
  EXPECT_EQ(at(600, 10), 0xC0C0C0u) << "the strip's face";
  EXPECT_EQ(at(300, 300), 0x00FF00u) << "the picture";
  EXPECT_EQ(screen.pixels[5], 0u) << "the letterbox stays black";

  n3.Caption = "168 331";  // the hero stepped
  EXPECT_TRUE(composer.RefreshBar());
}

TEST_F(CanvasComposerTest, ChangedAreasRedrawnGiveTheSameScreenAsAFullRedraw) {
  Surface16 before;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) before.Row(y)[x] = uint16_t(x * 31 + y * 7);
  composer.TakePicture(before);
  Screen partial(1920, 1080);
  composer.DrawPicture(scaler, partial.Target());

  struct Case {
    const char* what;
    std::vector<CanvasRect> edits;  // picture coordinates
    size_t bands;
  };
  const Case cases[] = {
      {"nothing", {}, 0},
      {"one pixel", {{640, 480, 1, 1}}, 1},
      {"two far apart", {{10, 5, 30, 3}, {500, 300, 20, 20}}, 2},
      {"near rows join", {{10, 100, 5, 2}, {300, 105, 5, 2}}, 1},
      {"scattered everywhere", {}, 1},
  };
  Surface16 now = before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CanvasRect> edits = c.edits;
    if (c.edits.empty() && c.bands == 1)
      for (int y = 0; y < kSurfaceHeight; y += 20) edits.push_back({(y * 13) % 600, y, 3, 1});
    for (const CanvasRect& e : edits)
      for (int y = e.y; y < e.y + e.h; ++y)
        for (int x = e.x; x < e.x + e.w; ++x) now.Row(y)[x] ^= 0x5555;
    const std::vector<CanvasRect> changed = composer.TakePicture(now);
    EXPECT_EQ(changed.size(), c.bands);
    for (const CanvasRect& r : changed) EXPECT_GE(r.y, kMenuStripHeight);
    composer.DrawPicture(scaler, partial.Target(), changed);
    Screen full(1920, 1080);
    composer.DrawPicture(scaler, full.Target());
    ASSERT_EQ(partial.pixels, full.pixels);
  }
}

TEST_F(CanvasComposerTest, OpenDropdownLiesOverThePictureAndLeavesItsPlaceWhenClosed) {
  composer.SetMenuBar(&bar, &painter);
  composer.RefreshBar();
  const MenuRect fileRect = bar.BarItemRect(0);
  bar.MouseDown(fileRect.x + 2, fileRect.y + 2);
  ASSERT_TRUE(composer.RefreshBar());
  const CanvasRect d = composer.Dropdown();
  EXPECT_GT(d.w, 0);
  EXPECT_GE(d.y, kMenuStripHeight);
  bar.MouseDown(400, 300);  // a press elsewhere closes it
  ASSERT_TRUE(composer.RefreshBar());
  EXPECT_EQ(composer.Dropdown().w, 0);
  EXPECT_EQ(composer.Uncovered().x, d.x);
  EXPECT_EQ(composer.Uncovered().w, d.w);
}

TEST(CanvasComposerFormats, ThirtyTwoBitScreensOnly) {
  EXPECT_TRUE(CanvasComposer::Supports(SDL_PIXELFORMAT_RGB888));
  EXPECT_TRUE(CanvasComposer::Supports(SDL_PIXELFORMAT_ARGB8888));
  EXPECT_TRUE(CanvasComposer::Supports(SDL_PIXELFORMAT_ABGR8888));
  EXPECT_FALSE(CanvasComposer::Supports(SDL_PIXELFORMAT_RGB565));
  EXPECT_FALSE(CanvasComposer::Supports(SDL_PIXELFORMAT_RGB24));
  EXPECT_FALSE(CanvasComposer::Supports(SDL_PIXELFORMAT_ARGB2101010));
}
}  // namespace
