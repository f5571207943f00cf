#include "5_shell/sdl/menu_bar.h"

#include <algorithm>

#include "5_shell/sdl/menu_metrics.h"

int MenuBar::BarCount() const { return menu_ ? static_cast<int>(menu_->Items.size()) : 0; }

MenuRect MenuBar::BarItemRect(int i) const {
  int x = 0;
  for (int k = 0; k < i; ++k) x += textWidth_(BarItem(k).Caption) + 2 * kBarItemPadding;
  return {x, 0, textWidth_(BarItem(i).Caption) + 2 * kBarItemPadding, kMenuStripHeight};
}

MenuRect MenuBar::DropdownRect() const { return DropdownRectFor(open_); }

MenuRect MenuBar::DropdownItemRect(int j) const { return DropdownItemRectFor(open_, j); }

MenuRect MenuBar::DropdownRectFor(int open) const {
  if (open < 0) return {};
  const TMenuItem& bar = BarItem(open);
  int widest = 0;
  for (const TMenuItem* item : bar.Items) widest = std::max(widest, textWidth_(item->Caption));
  MenuRect r;
  r.w = widest + kDropdownTextLeft + kDropdownTextRight + 2 * kDropdownBorder;
  r.h = static_cast<int>(bar.Items.size()) * kDropdownItemHeight + 2 * kDropdownBorder;
  // Under its caption, pushed left where it would leave the canvas.
  r.x = std::max(0, std::min(BarItemRect(open).x, kCanvasWidth - r.w));
  r.y = kMenuStripHeight;
  return r;
}

MenuRect MenuBar::DropdownItemRectFor(int open, int j) const {
  const MenuRect d = DropdownRectFor(open);
  return {d.x + kDropdownBorder, d.y + kDropdownBorder + j * kDropdownItemHeight,
          d.w - 2 * kDropdownBorder, kDropdownItemHeight};
}

int MenuBar::BarAt(int x, int y) const {
  for (int i = 0; i < BarCount(); ++i)
    if (BarItemRect(i).Contains(x, y)) return i;
  return -1;
}

int MenuBar::ItemAt(int open, int x, int y) const {
  if (open < 0) return -1;
  const int n = static_cast<int>(BarItem(open).Items.size());
  for (int j = 0; j < n; ++j)
    if (DropdownItemRectFor(open, j).Contains(x, y)) return j;
  return -1;
}

bool MenuBar::SetState(int open, int hoverBar, int hoverItem, int keyLeaf) {
  const bool changed =
      open != open_ || hoverBar != hoverBar_ || hoverItem != hoverItem_ || keyLeaf != keyLeaf_;
  open_ = open;
  hoverBar_ = hoverBar;
  hoverItem_ = hoverItem;
  keyLeaf_ = keyLeaf;
  return changed;
}

bool MenuBar::MouseMove(int x, int y) {
  // A window system may repeat the pointer's place (on focus, on raising);
  // only a real move takes the highlight from the keys.
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x;
  lastY_ = y;
  const int bar = BarAt(x, y);
  int open = open_;
  // With a dropdown open, sliding along the bar opens its neighbours'.
  if (open >= 0 && bar >= 0 && bar != open && HasDropdown(bar)) open = bar;
  return SetState(open, bar, ItemAt(open, x, y));
}

bool MenuBar::MouseDown(int x, int y) {
  pressedLeaf_ = -1;
  altAlone_ = false;
  const int bar = BarAt(x, y);
  if (bar >= 0) {
    if (HasDropdown(bar)) return SetState(open_ == bar ? -1 : bar, bar, -1, -1);
    pressedLeaf_ = bar;
    return SetState(-1, bar, -1, -1);
  }
  if (ItemAt(open_, x, y) >= 0) return false;  // chosen on release
  return SetState(-1, -1, -1, -1);
}

bool MenuBar::MouseUp(int x, int y) {
  const int leaf = pressedLeaf_;
  pressedLeaf_ = -1;
  if (const int item = ItemAt(open_, x, y); item >= 0) {
    const TMenuItem* chosen = BarItem(open_).Items[item];
    SetState(-1, BarAt(x, y), -1, -1);
    chosen->Click();  // may close the game; nothing of the bar is used after it
    return true;
  }
  if (leaf >= 0 && BarAt(x, y) == leaf) BarItem(leaf).Click();
  return false;
}

bool MenuBar::MouseLeft() { return SetState(open_, -1, -1); }

bool MenuBar::KeyDown(MenuKey key, bool repeat) {
  if (key != MenuKey::Alt) altAlone_ = false;  // Alt+key is somebody else's shortcut
  switch (key) {
    case MenuKey::Alt:
      if (!repeat) altAlone_ = true;
      return false;
    case MenuKey::F10:
      return repeat ? false : Toggle();
    case MenuKey::Other:
      return false;
    default:
      break;
  }
  if (!Active()) return false;  // the game's own keys
  switch (key) {
    case MenuKey::Escape:
      return CloseAll();
    case MenuKey::Left:
      return MoveAlongBar(-1);
    case MenuKey::Right:
      return MoveAlongBar(+1);
    case MenuKey::Up:
      return MoveInDropdown(-1);
    case MenuKey::Down:
      return MoveInDropdown(+1);
    case MenuKey::Choose:
      return Choose();
    default:
      return false;
  }
}

bool MenuBar::KeyUp(MenuKey key) {
  if (key != MenuKey::Alt || !altAlone_) return false;
  altAlone_ = false;
  return Toggle();
}

bool MenuBar::Close() {
  altAlone_ = false;
  pressedLeaf_ = -1;
  return SetState(-1, -1, -1, -1);
}

bool MenuBar::Toggle() { return Active() ? CloseAll() : Select(0); }

bool MenuBar::CloseAll() {
  pressedLeaf_ = -1;
  return SetState(-1, hoverBar_, -1, -1);
}

// A caption with a dropdown opens it at its first item; a plain caption is
// only marked, to be chosen with Return.
bool MenuBar::Select(int barIndex) {
  if (barIndex < 0 || barIndex >= BarCount()) return false;
  if (HasDropdown(barIndex)) return SetState(barIndex, -1, 0, -1);
  return SetState(-1, -1, -1, barIndex);
}

bool MenuBar::MoveAlongBar(int step) {
  const int n = BarCount();
  const int current = open_ >= 0 ? open_ : keyLeaf_;
  return Select(((current + step) % n + n) % n);  // round the ends, as desktop menus do
}

bool MenuBar::MoveInDropdown(int step) {
  if (open_ < 0) return false;  // a plain caption has nothing below it
  const int n = static_cast<int>(BarItem(open_).Items.size());
  const int next = hoverItem_ < 0 ? (step > 0 ? 0 : n - 1) : ((hoverItem_ + step) % n + n) % n;
  return SetState(open_, hoverBar_, next);
}

bool MenuBar::Choose() {
  const TMenuItem* chosen = nullptr;
  if (open_ >= 0 && hoverItem_ >= 0)
    chosen = BarItem(open_).Items[hoverItem_];
  else if (keyLeaf_ >= 0)
    chosen = &BarItem(keyLeaf_);
  if (!chosen) return false;
  CloseAll();
  chosen->Click();  // may close the game; nothing of the bar is used after it
  return true;
}
