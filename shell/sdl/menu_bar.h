#pragma once
// The menu bar's layout and mouse handling, from the form's main menu: a
// press on a caption with a sub-menu opens (or closes) its dropdown, a
// release over a dropdown item or over a plain caption runs its click, a
// press anywhere else closes the dropdown. Captions are read afresh on every
// call because "!!!" becomes the hero's coordinates while the game runs.
#include <functional>
#include <string>

#include "shell/menu.h"

struct MenuRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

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

  int BarCount() const;
  const TMenuItem& BarItem(int i) const { return *menu_->Items[i]; }
  MenuRect BarItemRect(int i) const;
  int OpenIndex() const { return open_; }
  int HoverBar() const { return hoverBar_; }
  int HoverItem() const { return hoverItem_; }  // in the open dropdown
  MenuRect DropdownRect() const;                // empty while closed
  MenuRect DropdownItemRect(int j) const;

 private:
  int BarAt(int x, int y) const;
  int ItemAt(int open, int x, int y) const;
  MenuRect DropdownRectFor(int open) const;
  MenuRect DropdownItemRectFor(int open, int j) const;
  bool HasDropdown(int i) const { return !BarItem(i).Items.empty(); }
  bool SetState(int open, int hoverBar, int hoverItem);

  const TMainMenu* menu_;
  TextWidth textWidth_;
  int open_ = -1;
  int hoverBar_ = -1;
  int hoverItem_ = -1;
  int pressedLeaf_ = -1;  // a plain caption pressed, clicked when released over it
};
