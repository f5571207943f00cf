#pragma once
// The main menu as data: captions and click handlers. The SDL side draws it
// as a menu bar above the picture and calls the handlers on a click.
#include <functional>
#include <string>
#include <vector>

struct TMenuItem {
  std::string Name;
  std::string Caption;
  std::function<void()> OnClick;  // for an item with a sub-menu: nothing
  std::vector<TMenuItem*> Items;  // the sub-menu, top to bottom
  void Click() const {
    if (OnClick) OnClick();
  }
};

struct TMainMenu {
  std::vector<TMenuItem*> Items;  // the menu bar, left to right
};
