#pragma once
// The menu bar's layout, mouse and keyboard handling, from the form's main
// menu: a press on a caption with a sub-menu opens (or closes) its dropdown,
// a release over a dropdown item or over a plain caption runs its click, a
// press anywhere else closes the dropdown. From the keyboard, as on a
// desktop: F10, or Alt pressed and released alone, opens the first menu;
// Left/Right go along the bar, Up/Down through the dropdown, Return or Space
// chooses, Escape closes. Captions are read afresh on every call because
// "!!!" becomes the hero's coordinates while the game runs.
#include <functional>
#include <string>

#include "5_shell/menu.h"

struct MenuRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The keys the menu bar listens to; everything else is Other.
enum class MenuKey { Other, Alt, F10, Left, Right, Up, Down, Choose, Escape };

class MenuBar {
 public:
  using TextWidth = std::function<int(const std::string&)>;

  MenuBar(const TMainMenu* menu, TextWidth textWidth)
      : menu_(menu), textWidth_(std::move(textWidth)) {}

  // Each returns whether the bar's look changed (so it is drawn again).
  bool MouseMove(int x, int y);
  bool MouseDown(int x, int y);
  bool MouseUp(int x, int y);
  bool MouseLeft();
  // `repeat`: the key's auto-repeat, which moves but does not toggle.
  bool KeyDown(MenuKey key, bool repeat = false);
  bool KeyUp(MenuKey key);
  // The window lost the keyboard: the menu closes, as a desktop menu does.
  bool Close();

  // Whether the menu holds the keyboard: a dropdown is open, or a plain
  // caption is chosen from the keyboard. The game's keys wait meanwhile.
  bool Active() const { return open_ >= 0 || keyLeaf_ >= 0; }

  int BarCount() const;
  const TMenuItem& BarItem(int i) const { return *menu_->Items[i]; }
  MenuRect BarItemRect(int i) const;
  int OpenIndex() const { return open_; }
  int HoverBar() const { return hoverBar_; }
  int HoverItem() const { return hoverItem_; }  // in the open dropdown
  int KeyLeaf() const { return keyLeaf_; }      // plain caption reached by keys
  MenuRect DropdownRect() const;                // empty while closed
  MenuRect DropdownItemRect(int j) const;

 private:
  int BarAt(int x, int y) const;
  int ItemAt(int open, int x, int y) const;
  MenuRect DropdownRectFor(int open) const;
  MenuRect DropdownItemRectFor(int open, int j) const;
  bool HasDropdown(int i) const { return !BarItem(i).Items.empty(); }
  bool SetState(int open, int hoverBar, int hoverItem) {
    return SetState(open, hoverBar, hoverItem, keyLeaf_);
  }
  bool SetState(int open, int hoverBar, int hoverItem, int keyLeaf);
  bool Toggle();
  bool CloseAll();
  bool Select(int barIndex);
  bool MoveAlongBar(int step);
  bool MoveInDropdown(int step);
  bool Choose();

  const TMainMenu* menu_;
  TextWidth textWidth_;
  int open_ = -1;
  int hoverBar_ = -1;
  int hoverItem_ = -1;
  int pressedLeaf_ = -1;         // a plain caption pressed, clicked when released over it
  int keyLeaf_ = -1;             // a plain caption the keys went to (it has no dropdown)
  bool altAlone_ = false;        // Alt is down and nothing else happened since
  int lastX_ = -1, lastY_ = -1;  // the pointer's last place
};
