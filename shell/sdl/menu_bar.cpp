/*
 * Works out the bar's rectangles from the current captions and turns mouse events into three
 * indexes: the open dropdown, the hovered caption and the hovered item, with -1 for none. Hit
 * tests use the same rectangles that are handed out for drawing. The mouse handlers change the
 * indexes through SetState, which tells whether a redraw is needed.
 */
#include "shell/sdl/menu_bar.h"

#include <algorithm>

#include "shell/sdl/menu_metrics.h"

int MenuBar::BarCount() const { return menu_ ? static_cast<int>(menu_->Items.size()) : 0; }

MenuRect MenuBar::BarItemRect(int i) const {
  int x = 0;
  // A caption starts where the widths of those before it end, each with padding on both sides.
  for (int k = 0; k < i; ++k) x += textWidth_(BarItem(k).Caption) + 2 * kBarItemPadding;
  return {x, 0, textWidth_(BarItem(i).Caption) + 2 * kBarItemPadding, kMenuStripHeight};
}

MenuRect MenuBar::DropdownRect() const { return DropdownRectFor(open_); }

MenuRect MenuBar::DropdownItemRect(int j) const { return DropdownItemRectFor(open_, j); }

MenuRect MenuBar::DropdownRectFor(int open) const {
  // A closed menu gives a rectangle of zero size, which contains no point.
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

bool MenuBar::SetState(int open, int hoverBar, int hoverItem) {
  const bool changed = open != open_ || hoverBar != hoverBar_ || hoverItem != hoverItem_;
  open_ = open;
  hoverBar_ = hoverBar;
  hoverItem_ = hoverItem;
  return changed;
}

bool MenuBar::MouseMove(int x, int y) {
  const int bar = BarAt(x, y);
  int open = open_;
  // With a dropdown open, sliding along the bar opens its neighbours'.
  if (open >= 0 && bar >= 0 && bar != open && HasDropdown(bar)) open = bar;
  // The item is looked up in the dropdown just chosen, not the one open before the move.
  return SetState(open, bar, ItemAt(open, x, y));
}

bool MenuBar::MouseDown(int x, int y) {
  pressedLeaf_ = -1;
  const int bar = BarAt(x, y);
  if (bar >= 0) {
    // A press on the caption of the open dropdown closes it.
    if (HasDropdown(bar)) return SetState(open_ == bar ? -1 : bar, bar, -1);
    pressedLeaf_ = bar;
    return SetState(-1, bar, -1);
  }
  if (ItemAt(open_, x, y) >= 0) return false;  // chosen on release
  return SetState(-1, -1, -1);
}

bool MenuBar::MouseUp(int x, int y) {
  // The pressed caption is forgotten on every release, so it can't be clicked by a later one.
  const int leaf = pressedLeaf_;
  pressedLeaf_ = -1;
  if (const int item = ItemAt(open_, x, y); item >= 0) {
    // The item must be fetched before SetState, which sets open_ to -1 and so makes it useless as
    // an index.
    const TMenuItem* chosen = BarItem(open_).Items[item];
    SetState(-1, BarAt(x, y), -1);
    chosen->Click();  // may close the game; nothing of the bar is used after it
    return true;
  }
  // Releasing away from the pressed caption cancels the click.
  if (leaf >= 0 && BarAt(x, y) == leaf) BarItem(leaf).Click();
  return false;
}

// Only the hover marks go; an open dropdown stays open.
bool MenuBar::MouseLeft() { return SetState(open_, -1, -1); }
