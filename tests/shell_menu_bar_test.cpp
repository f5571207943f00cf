// The menu bar's mouse and keyboard rules, with a fixed-width stand-in for
// the font.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_metrics.h"

namespace {
class MenuBarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto leaf = [this](TMenuItem& item, const char* name, const char* caption) {
      item = {name, caption, [this, name] { clicks.push_back(name); }, {}};
    };
    file = {"File1", "File", nullptr, {&exit1}};
    leaf(exit1, "exit1", "exit");
    game = {"game1", "game", nullptr, {&n1, &n2}};
    leaf(n1, "N1", "Двигать фон");
    leaf(n2, "N2", "Передвигать юнита");
    n3 = {"N3", "!!!", nullptr, {}};
    leaf(save, "save1", "save");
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

class MenuBarMouse : public MenuBarFixture {};

TEST_F(MenuBarMouse, CaptionsSitSideBySideInTheStrip) {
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
  ClickAt(OnBar(3));
  EXPECT_EQ(clicks, std::vector<std::string>{"save1"});
}

class MenuBarKeys : public MenuBarFixture {
 protected:
  void Tap(MenuKey key) {
    bar.KeyDown(key);
    bar.KeyUp(key);
  }
  void Taps(std::initializer_list<MenuKey> keys) {
    for (MenuKey k : keys) Tap(k);
  }
  // Where the keys are: the open dropdown and its item, or a plain caption.
  std::tuple<int, int, int> At() const {
    return {bar.OpenIndex(), bar.OpenIndex() >= 0 ? bar.HoverItem() : -1, bar.KeyLeaf()};
  }
};

TEST_F(MenuBarKeys, F10ArrowsAndReturnChooseMoveTheUnit) {
  Tap(MenuKey::F10);
  EXPECT_EQ(At(), std::make_tuple(0, 0, -1));  // "File" open at "exit"
  EXPECT_TRUE(bar.Active());
  Taps({MenuKey::Right, MenuKey::Down});
  EXPECT_EQ(At(), std::make_tuple(1, 1, -1));
  EXPECT_TRUE(clicks.empty());
  Tap(MenuKey::Choose);
  EXPECT_EQ(clicks, std::vector<std::string>{"N2"});
  EXPECT_FALSE(bar.Active());
  EXPECT_EQ(bar.OpenIndex(), -1);
}

TEST_F(MenuBarKeys, ArrowsGoRoundTheBarAndTheDropdown) {
  using K = MenuKey;
  struct Case {
    std::initializer_list<MenuKey> keys;
    std::tuple<int, int, int> at;
  };
  const Case cases[] = {
      {{K::Left}, {-1, -1, 3}},                   // round to "save", a plain caption
      {{K::Left, K::Left}, {-1, -1, 2}},          // "!!!"
      {{K::Left, K::Left, K::Left}, {1, 0, -1}},  // "game" opens at its first item
      {{K::Right, K::Right, K::Right, K::Right}, {0, 0, -1}},
      {{K::Left, K::Down, K::Up}, {-1, -1, 3}},  // nothing below a plain caption
      {{K::Right, K::Up}, {1, 1, -1}},           // up from the top is the bottom
      {{K::Right, K::Down, K::Down}, {1, 0, -1}},
      {{K::Down}, {0, 0, -1}},  // "File" has one item
  };
  for (const Case& c : cases) {
    bar.Close();
    Tap(K::F10);
    Taps(c.keys);
    EXPECT_EQ(At(), c.at) << "case " << (&c - cases);
  }
}

TEST_F(MenuBarKeys, ReturnOrSpaceChoosesWhatTheKeysAreOn) {
  using K = MenuKey;
  struct Case {
    std::initializer_list<MenuKey> keys;
    const char* clicked;
  };
  const Case cases[] = {
      {{K::F10, K::Choose}, "exit1"},
      {{K::F10, K::Right, K::Choose}, "N1"},
      {{K::F10, K::Left, K::Choose}, "save1"},
      {{K::F10, K::Left, K::Left, K::Choose}, ""},  // "!!!" does nothing
  };
  for (const Case& c : cases) {
    clicks.clear();
    Taps(c.keys);
    EXPECT_EQ(clicks,
              c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << "case " << (&c - cases);
    EXPECT_FALSE(bar.Active()) << "case " << (&c - cases);
  }
}

TEST_F(MenuBarKeys, EscapeAndF10CloseWithoutChoosing) {
  for (MenuKey closer : {MenuKey::Escape, MenuKey::F10}) {
    Taps({MenuKey::F10, MenuKey::Right});
    Tap(closer);
    EXPECT_FALSE(bar.Active());
    EXPECT_EQ(bar.OpenIndex(), -1);
  }
  Taps({MenuKey::F10, MenuKey::Left, MenuKey::Escape});  // from a plain caption too
  EXPECT_FALSE(bar.Active());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuBarKeys, WithTheMenuClosedTheKeysAreTheGames) {
  for (MenuKey k : {MenuKey::Escape, MenuKey::Left, MenuKey::Right, MenuKey::Up, MenuKey::Down,
                    MenuKey::Choose, MenuKey::Other}) {
    EXPECT_FALSE(bar.KeyDown(k)) << static_cast<int>(k);
    bar.KeyUp(k);
    EXPECT_FALSE(bar.Active()) << static_cast<int>(k);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuBarKeys, AltAloneOpensAndClosesButNotAsPartOfAShortcut) {
  Tap(MenuKey::Alt);
  EXPECT_EQ(At(), std::make_tuple(0, 0, -1));
  Tap(MenuKey::Alt);
  EXPECT_FALSE(bar.Active());

  bar.KeyDown(MenuKey::Alt);
  bar.KeyDown(MenuKey::Alt, true);  // held long enough to repeat: still alone
  bar.KeyUp(MenuKey::Alt);
  EXPECT_TRUE(bar.Active());
  bar.Close();

  bar.KeyDown(MenuKey::Alt);
  Tap(MenuKey::Other);  // Alt+Enter, Alt+Tab and the like
  bar.KeyUp(MenuKey::Alt);
  EXPECT_FALSE(bar.Active());

  bar.KeyDown(MenuKey::Alt);
  Press({400, 300});  // Alt+click belongs to the window manager
  bar.KeyUp(MenuKey::Alt);
  EXPECT_FALSE(bar.Active());

  bar.KeyDown(MenuKey::Alt);
  bar.Close();  // the window lost the keyboard meanwhile
  bar.KeyUp(MenuKey::Alt);
  EXPECT_FALSE(bar.Active());
}

TEST_F(MenuBarKeys, HeldF10DoesNotFlickerTheMenu) {
  bar.KeyDown(MenuKey::F10);
  bar.KeyDown(MenuKey::F10, true);
  bar.KeyDown(MenuKey::F10, true);
  EXPECT_TRUE(bar.Active());
}

TEST_F(MenuBarKeys, KeysWorkInADropdownTheMouseOpened) {
  ClickAt(OnBar(0));
  EXPECT_FALSE(bar.KeyDown(MenuKey::Choose));  // nothing is highlighted yet
  EXPECT_EQ(bar.OpenIndex(), 0);
  Taps({MenuKey::Right, MenuKey::Down, MenuKey::Choose});
  EXPECT_EQ(clicks, std::vector<std::string>{"N2"});

  Tap(MenuKey::F10);
  ClickAt({400, 300});  // a click on the picture closes the keys' menu too
  EXPECT_FALSE(bar.Active());
}

// The game's keys wait only while the bar holds them: hovering holds nothing.
TEST_F(MenuBarKeys, OnlyAnOpenDropdownOrAKeyChosenCaptionHoldsTheKeys) {
  bar.MouseMove(OnBar(1).first, OnBar(1).second);
  EXPECT_FALSE(bar.Active());
  Tap(MenuKey::F10);
  EXPECT_TRUE(bar.Active());
  Taps({MenuKey::Left});  // "save", a plain caption
  EXPECT_TRUE(bar.Active());
  Tap(MenuKey::Escape);
  EXPECT_FALSE(bar.Active());
  Tap(MenuKey::F10);
  bar.Close();
  EXPECT_FALSE(bar.Active());
}
}  // namespace
