// What the window shows, composed headless: the menu strip and an open
// dropdown from the painter, the picture through the colour table; a frame
// that redraws only the areas TakePicture reports leaves the screen exactly
// as a full redraw would.
#include <gtest/gtest.h>

#include <string>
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

// A caption that changes (the hero's place while walking) repaints only its
// part of the strip: drawing that part alone leaves the screen as a full
// draw of the strip would, at twice size and in sharp scaling, and the part
// lies where the caption is. A refresh that paints the same strip changes
// none of it.
TEST_F(CanvasComposerTest, OnlyTheStripsChangedPartIsDrawnAgain) {
  composer.SetMenuBar(&bar, &painter);
  ASSERT_TRUE(composer.RefreshBar());
  EXPECT_EQ(composer.StripChanged().w, kCanvasWidth) << "the first paint changes it all";
  const CanvasScaler sharp{FitCanvas(kCanvasWidth, kCanvasHeight, 1280, 800, ScaleMode::Sharp)};
  for (const CanvasScaler* s : {static_cast<const CanvasScaler*>(&scaler), &sharp}) {
    const CanvasLayout& l = s->Layout();
    Screen partly(l.left * 2 + l.width, l.top * 2 + l.height);
    composer.DrawStrip(*s, partly.Target());
    n3.Caption = "597 331";
    ASSERT_TRUE(composer.RefreshBar());
    const CanvasRect part = composer.StripChanged();
    const MenuRect caption = bar.BarItemRect(1);
    EXPECT_GE(part.x, caption.x);
    EXPECT_LE(part.x + part.w, caption.x + caption.w);
    EXPECT_GT(part.w, 0);
    composer.DrawStrip(*s, partly.Target(), part);
    Screen full(partly.w, partly.h);
    composer.DrawStrip(*s, full.Target());
    EXPECT_EQ(partly.pixels, full.pixels);
    n3.Caption = "!!!";
    ASSERT_TRUE(composer.RefreshBar());
  }
  // Opening a dropdown presses its caption in; an item hovered in it
  // changes the bar's look, not the strip.
  const MenuRect fileCaption = bar.BarItemRect(0);
  ASSERT_TRUE(bar.MouseDown(fileCaption.x + 2, fileCaption.y + 2));
  ASSERT_TRUE(composer.RefreshBar());
  EXPECT_GT(composer.StripChanged().w, 0);
  const MenuRect item = bar.DropdownItemRect(0);
  ASSERT_TRUE(bar.MouseMove(item.x + 2, item.y + 2));
  ASSERT_TRUE(composer.RefreshBar());
  EXPECT_EQ(composer.StripChanged().w, 0);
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

// The layer holds only the rows the bar needs and grows when a taller
// dropdown opens: whatever its size, the strip and every dropdown show
// exactly as when painted into a layer the size of the whole canvas.
TEST_F(CanvasComposerTest, StripAndDropdownsShowAsPaintedOnAWholeCanvasLayer) {
  TMenuItem a{"a", "Двигать фон", nullptr, {}}, b{"b", "Передвигать юнита", nullptr, {}};
  TMenuItem c{"c", "save", nullptr, {}}, d{"d", "exit", nullptr, {}};
  TMenuItem tall{"game1", "game", nullptr, {&a, &b, &c, &d}};
  menu.Items = {&file, &tall, &n3};
  composer.SetMenuBar(&bar, &painter);
  const CanvasScaler oneToOne{FitCanvas(kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight)};

  MenuBarPainter wholePainter{font.get()};
  SdlSurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, kXrgb));
  ASSERT_TRUE(whole);
  SdlRendererPtr wholeRenderer(SDL_CreateSoftwareRenderer(whole.get()));
  ASSERT_TRUE(wholeRenderer);

  // Closed, the short dropdown, the tall one, the short one again, closed.
  const int opened[] = {-1, 0, 1, 0, -1};
  for (const int open : opened) {
    SCOPED_TRACE(open);
    if (open >= 0 && bar.OpenIndex() != open) {
      const MenuRect r = bar.BarItemRect(open);
      bar.MouseDown(r.x + 2, r.y + 2);
    } else if (open < 0 && bar.OpenIndex() >= 0) {
      bar.MouseDown(400, 300);
    }
    ASSERT_EQ(bar.OpenIndex(), open);
    composer.RefreshBar();
    Screen screen(kCanvasWidth, kCanvasHeight);
    composer.DrawStrip(oneToOne, screen.Target());
    composer.DrawPicture(oneToOne, screen.Target());

    wholePainter.DrawStrip(wholeRenderer.get(), bar);
    MenuRect shown{};
    if (open >= 0) {
      wholePainter.DrawDropdown(wholeRenderer.get(), bar);
      shown = bar.DropdownRect();
    }
    SDL_RenderFlush(wholeRenderer.get());
    auto wholeAt = [&](int x, int y) {
      return static_cast<const uint32_t*>(whole->pixels)[size_t(y) * whole->pitch / 4 + x] &
             0xFFFFFFu;
    };
    auto screenAt = [&](int x, int y) {
      return screen.pixels[size_t(y) * screen.w + x] & 0xFFFFFFu;
    };
    for (int y = 0; y < kMenuStripHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x)
        ASSERT_EQ(screenAt(x, y), wholeAt(x, y)) << "strip at " << x << "," << y;
    if (open < 0) continue;
    for (int y = shown.y; y < shown.y + shown.h; ++y)
      for (int x = shown.x; x < shown.x + shown.w; ++x)
        ASSERT_EQ(screenAt(x, y), wholeAt(x, y)) << "dropdown at " << x << "," << y;
  }
}

// The whole bar of the game, driven from the keys: after every key the
// composer refreshes as the window does, and the item drawn highlighted is
// the one Return then chooses.
class CanvasComposerKeys : public CanvasComposerTest {
 protected:
  void SetUp() override {
    CanvasComposerTest::SetUp();
    auto leaf = [this](TMenuItem& item, const char* name, const char* caption) {
      item = {name, caption, [this, name] { chosen = name; }, {}};
    };
    leaf(exit1, "exit1", "exit");
    leaf(n1, "N1", "Двигать фон");
    leaf(n2, "N2", "Передвигать юнита");
    leaf(n3, "N3", "!!!");
    leaf(save, "save1", "save");
    game = {"game1", "game", nullptr, {&n1, &n2}};
    menu.Items = {&file, &game, &n3, &save};
    composer.SetMenuBar(&bar, &painter);
    composer.RefreshBar();
  }

  void Tap(MenuKey key) {
    bar.KeyDown(key);
    bar.KeyUp(key);
    composer.RefreshBar();
  }

  // What the screen shows highlighted: a dropdown item filled in navy
  // under its pressed-in caption, or a caption raised; "" for nothing.
  std::string Drawn() {
    Screen screen(kCanvasWidth, kCanvasHeight);
    composer.DrawStrip(unscaled, screen.Target());
    composer.DrawPicture(unscaled, screen.Target());
    auto at = [&](int x, int y) { return screen.pixels[size_t(y) * screen.w + x] & 0xFFFFFF; };
    std::string drawn;
    for (int i = 0; i < bar.BarCount(); ++i) {
      const MenuRect r = bar.BarItemRect(i);
      const uint32_t topEdge = at(r.x + r.w / 2, r.y);
      if (topEdge == 0xFFFFFF) drawn += bar.BarItem(i).Name;  // raised
      if (topEdge != 0x808080) continue;                      // not pressed in: no dropdown
      const CanvasRect d = composer.Dropdown();
      const std::vector<TMenuItem*>& items = bar.BarItem(i).Items;
      for (size_t j = 0; j < items.size(); ++j)
        if (at(d.x + kDropdownBorder + 2,
               d.y + kDropdownBorder + int(j) * kDropdownItemHeight + 1) == 0x000080)
          drawn += items[j]->Name;
    }
    return drawn;
  }

  TMenuItem game, n1, n2, save;
  std::string chosen;
  CanvasScaler unscaled{FitCanvas(kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight)};
};

TEST_F(CanvasComposerKeys, TheItemDrawnHighlightedIsTheOneReturnChooses) {
  using K = MenuKey;
  const struct {
    std::vector<MenuKey> keys;
    std::string item;  // drawn and then chosen; "" for none
  } cases[] = {
      {{K::F10}, "exit1"},
      {{K::Alt}, "exit1"},
      {{K::F10, K::Down}, "exit1"},
      {{K::F10, K::Up}, "exit1"},
      {{K::F10, K::Right}, "N1"},
      {{K::F10, K::Right, K::Down}, "N2"},
      {{K::F10, K::Right, K::Down, K::Down}, "N1"},
      {{K::F10, K::Right, K::Up}, "N2"},
      {{K::F10, K::Right, K::Right}, "N3"},
      {{K::F10, K::Right, K::Right, K::Down}, "N3"},
      {{K::F10, K::Right, K::Right, K::Right}, "save1"},
      {{K::F10, K::Right, K::Right, K::Right, K::Left}, "N3"},
      {{K::F10, K::Right, K::Right, K::Right, K::Right}, "exit1"},
      {{K::F10, K::Left}, "save1"},
      {{K::F10, K::Left, K::Left}, "N3"},
      {{K::F10, K::Left, K::Left, K::Left}, "N1"},
      {{K::F10, K::Escape}, ""},
      {{K::F10, K::Right, K::Escape}, ""},
      {{K::F10, K::Right, K::Right, K::Escape}, ""},
      {{K::F10, K::Left, K::Escape}, ""},
      {{K::F10, K::F10}, ""},
      {{K::F10, K::Left, K::F10}, ""},
      {{K::F10, K::Right, K::Right, K::Alt}, ""},
  };
  for (const auto& c : cases) {
    std::string path;
    for (MenuKey k : c.keys) {
      Tap(k);
      static const char* const kNames[] = {"Other", "Alt",  "F10",    "Left",  "Right",
                                           "Up",    "Down", "Return", "Escape"};
      path += std::string(" ") + kNames[static_cast<int>(k)];
    }
    SCOPED_TRACE("keys" + path);
    EXPECT_EQ(Drawn(), c.item);
    chosen.clear();
    Tap(K::Choose);
    EXPECT_EQ(chosen, c.item);
    EXPECT_EQ(Drawn(), "") << "chosen or not, the bar is closed";
  }
  // The window losing the keys closes the bar, from a plain caption too.
  for (MenuKey last : {K::F10, K::Right, K::Right, K::Right}) Tap(last);
  ASSERT_EQ(Drawn(), "save1");
  bar.Close();
  composer.RefreshBar();
  EXPECT_EQ(Drawn(), "");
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
