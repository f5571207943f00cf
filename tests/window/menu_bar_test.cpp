// The menu bar's mouse rules, with a fixed-width stand-in for the font.
#include "shell/sdl/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sdl/menu_metrics.h"

namespace {
// Fixture that feeds mouse events straight to a MenuBar over a small menu and logs the name of
// every item whose click handler runs. Tests check both that log and which dropdown is open.
class MenuBarMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures the name as a pointer, which holds because callers pass string
    // literals.
    auto leaf = [this](TMenuItem& item, const char* name, const char* caption) {
      item = {name, caption, [this, name] { clicks.push_back(name); }, {}};
    };
    // The parents store addresses of member items, so they can be linked before leaf() fills those
    // items in place.
    file = {"File1", "File", nullptr, {&exit1}};
    leaf(exit1, "exit1", "exit");
    game = {"game1", "game", nullptr, {&n1, &n2}};
    leaf(n1, "N1", "Двигать фон");
    leaf(n2, "N2", "Передвигать юнита");
    // Neither a handler nor children: the caption that must ignore clicks.
    n3 = {"N3", "!!!", nullptr, {}};
    leaf(save, "save1", "save");
    // This order gives the indices the tests use: 0 File, 1 game, 2 "!!!", 3 save.
    menu.Items = {&file, &game, &n3, &save};
  }

  // Centre of a menu-bar caption and of a dropdown item.
  std::pair<int, int> OnBar(int i) const {
    const MenuRect r = bar.BarItemRect(i);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  std::pair<int, int> OnItem(int j) const {
    const MenuRect r = bar.DropdownItemRect(j);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Press(std::pair<int, int> at) { bar.MouseDown(at.first, at.second); }
  void Release(std::pair<int, int> at) { bar.MouseUp(at.first, at.second); }
  // Moves the pointer first, as a real mouse would, so hover handling runs before the press.
  void ClickAt(std::pair<int, int> at) {
    bar.MouseMove(at.first, at.second);
    Press(at);
    Release(at);
  }

  TMenuItem file, exit1, game, n1, n2, n3, save;
  TMainMenu menu;
  // Two bytes of UTF-8 for each Cyrillic letter: widths stay plausible.
  MenuBar bar{&menu, [](const std::string& s) { return static_cast<int>(s.size()) * 6; }};
  std::vector<std::string> clicks;
};

TEST_F(MenuBarMouse, CaptionsSitSideBySideInTheStrip) {
  // x sums the widths so far, so each caption must start exactly where the previous one ended,
  // with no gap or overlap.
  int x = 0;
  for (int i = 0; i < bar.BarCount(); ++i) {
    const MenuRect r = bar.BarItemRect(i);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.h, kMenuStripHeight);
    x += r.w;
  }
  EXPECT_LT(x, kCanvasWidth);
}

TEST_F(MenuBarMouse, ChoosingExitFromFileRunsItsClickAndClosesTheDropdown) {
  ClickAt(OnBar(0));
  EXPECT_EQ(bar.OpenIndex(), 0);
  EXPECT_GE(bar.DropdownRect().y, kMenuStripHeight);  // over the picture, not the bar
  EXPECT_TRUE(clicks.empty());
  ClickAt(OnItem(0));
  EXPECT_EQ(clicks, std::vector<std::string>{"exit1"});
  EXPECT_EQ(bar.OpenIndex(), -1);
}

TEST_F(MenuBarMouse, PressDragReleaseChoosesLikeADesktopMenu) {
  // One press held throughout: it opens "game", and letting go over item 1 picks N2 without a
  // second click.
  Press(OnBar(1));
  bar.MouseMove(OnItem(1).first, OnItem(1).second);
  EXPECT_EQ(bar.HoverItem(), 1);
  Release(OnItem(1));
  EXPECT_EQ(clicks, std::vector<std::string>{"N2"});
}

TEST_F(MenuBarMouse, PlainCaptionsClickOnReleaseOverThemOnly) {
  ClickAt(OnBar(3));
  EXPECT_EQ(clicks, std::vector<std::string>{"save1"});
  Press(OnBar(3));
  Release({OnBar(3).first, 300});  // dragged off before letting go
  ClickAt(OnBar(2));               // "!!!" has nothing to do
  // Still the single entry from the first click: neither the dragged-off release nor "!!!" added
  // one.
  EXPECT_EQ(clicks, std::vector<std::string>{"save1"});
  EXPECT_EQ(bar.OpenIndex(), -1);
}

TEST_F(MenuBarMouse, OpenDropdownClosesOnItsCaptionOrOutsideAndFollowsTheBar) {
  ClickAt(OnBar(0));
  ClickAt(OnBar(0));
  EXPECT_EQ(bar.OpenIndex(), -1);

  ClickAt(OnBar(0));
  bar.MouseMove(OnBar(1).first, OnBar(1).second);  // slides over to "game"
  EXPECT_EQ(bar.OpenIndex(), 1);
  bar.MouseMove(OnBar(2).first, OnBar(2).second);  // "!!!" has no dropdown to show
  EXPECT_EQ(bar.OpenIndex(), 1);
  ClickAt({400, 300});
  EXPECT_EQ(bar.OpenIndex(), -1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuBarMouse, CaptionChangesMoveTheCaptionsAfterIt) {
  const int saveX = bar.BarItemRect(3).x;
  n3.Caption = "X: 1234 Y: -567";
  EXPECT_GT(bar.BarItemRect(3).x, saveX);
  // OnBar asks for the rectangle again, so this clicks the new place and shows that hit testing
  // moved too.
  ClickAt(OnBar(3));
  EXPECT_EQ(clicks, std::vector<std::string>{"save1"});
}
}  // namespace
