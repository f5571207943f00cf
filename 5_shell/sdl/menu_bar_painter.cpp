/*
 * Paints the menu strip and the open dropdown through an SDL renderer, reading rectangles,
 * captions and highlights from MenuBar and changing none of them. Text goes through DrawText,
 * which gets a texture from CaptionFor; that keeps a cache keyed by the caption's text, so a
 * caption that changes simply becomes a new entry. The cache serves one renderer at a time and
 * drops the least recently used entry when full.
 */
#include "5_shell/sdl/menu_bar_painter.h"

#include "5_shell/sdl/menu_metrics.h"

namespace {
constexpr SDL_Color kFace{192, 192, 192, 255};  // clBtnFace of the classic scheme
constexpr SDL_Color kLight{255, 255, 255, 255};
constexpr SDL_Color kShadow{128, 128, 128, 255};
constexpr SDL_Color kDarkShadow{0, 0, 0, 255};
constexpr SDL_Color kText{0, 0, 0, 255};
constexpr SDL_Color kSelected{0, 0, 128, 255};
constexpr SDL_Color kSelectedText{255, 255, 255, 255};

void Fill(SDL_Renderer* r, const MenuRect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  const SDL_Rect sr{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(r, &sr);
}

// A one-pixel edge: `topLeft` on the top and left, `bottomRight` opposite.
void Edge(SDL_Renderer* r, const MenuRect& rect, SDL_Color topLeft, SDL_Color bottomRight) {
  // The far ends are inclusive: x 10 with w 20 ends at pixel 29. The second pair of lines is drawn
  // last, so the top right and bottom left corners take `bottomRight`.
  const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w - 1, y1 = rect.y + rect.h - 1;
  SDL_SetRenderDrawColor(r, topLeft.r, topLeft.g, topLeft.b, 255);
  SDL_RenderDrawLine(r, x0, y0, x1, y0);
  SDL_RenderDrawLine(r, x0, y0, x0, y1);
  SDL_SetRenderDrawColor(r, bottomRight.r, bottomRight.g, bottomRight.b, 255);
  SDL_RenderDrawLine(r, x0, y1, x1, y1);
  SDL_RenderDrawLine(r, x1, y0, x1, y1);
}

MenuRect Inset(const MenuRect& r, int by) {
  return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}
}  // namespace

int MenuBarPainter::TextWidth(const std::string& utf8) const {
  int w = 0, h = 0;
  // Text that is empty or cannot be measured counts as 0 wide, leaving a caption just its padding
  // in the layout.
  if (utf8.empty() || TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

void MenuBarPainter::ForgetTextures() {
  cache_.clear();
  // With no owner, the next CaptionFor starts afresh even if a new renderer has the old one's
  // address.
  cacheOwner_ = nullptr;
}

void MenuBarPainter::ForgetOldest() {
  // The smallest lastUse goes: of 7, 3 and 9, the 3. An empty cache leaves `oldest` at the end,
  // which must not be erased.
  auto oldest = cache_.begin();
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (it->second.lastUse < oldest->second.lastUse) oldest = it;
  if (oldest == cache_.end()) return;
  cache_.erase(oldest);
}

const MenuBarPainter::Caption& MenuBarPainter::CaptionFor(SDL_Renderer* renderer,
                                                          const std::string& utf8) {
  if (renderer != cacheOwner_) {
    ForgetTextures();
    cacheOwner_ = renderer;
  }
  if (auto it = cache_.find(utf8); it != cache_.end()) {
    it->second.lastUse = ++uses_;
    return it->second;
  }
  // Room is made before the insertion, so the new entry cannot be the one evicted.
  if (cache_.size() >= kCacheLimit) ForgetOldest();
  Caption& c = cache_[utf8];
  c.lastUse = ++uses_;
  if (utf8.empty()) return c;
  // White glyphs, tinted per use: one texture serves plain and selected text.
  const SdlSurfacePtr s(TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
  // The entry stays cached without a texture: DrawText skips it, and rendering is not tried again
  // until it is evicted or forgotten.
  if (!s) return c;
  c.texture.reset(SDL_CreateTextureFromSurface(renderer, s.get()));
  c.w = s->w;
  c.h = s->h;
  if (c.texture) SDL_SetTextureBlendMode(c.texture.get(), SDL_BLENDMODE_BLEND);
  return c;
}

void MenuBarPainter::DrawText(SDL_Renderer* renderer, const std::string& utf8, int x, int centreY,
                              SDL_Color colour) {
  const Caption& c = CaptionFor(renderer, utf8);
  if (!c.texture) return;
  SDL_SetTextureColorMod(c.texture.get(), colour.r, colour.g, colour.b);
  const SDL_Rect dst{x, centreY - c.h / 2, c.w, c.h};
  SDL_RenderCopy(renderer, c.texture.get(), nullptr, &dst);
}

void MenuBarPainter::DrawStrip(SDL_Renderer* renderer, const MenuBar& bar) {
  Fill(renderer, {0, 0, kCanvasWidth, kMenuStripHeight}, kFace);
  for (int i = 0; i < bar.BarCount(); ++i) {
    const MenuRect r = bar.BarItemRect(i);
    // Captions are laid out left to right, so all later ones start off the canvas too.
    if (r.x >= kCanvasWidth) break;
    int shift = 0;
    if (bar.OpenIndex() == i) {
      Edge(renderer, r, kShadow, kLight);  // pressed in while its dropdown is open
      shift = 1;
    } else if ((bar.HoverBar() == i || bar.KeyLeaf() == i) && bar.OpenIndex() < 0) {
      Edge(renderer, r, kLight, kShadow);  // raised under the pointer or the keys
    }
    DrawText(renderer, bar.BarItem(i).Caption, r.x + kBarItemPadding + shift, r.y + r.h / 2 + shift,
             kText);
  }
}

void MenuBarPainter::DrawDropdown(SDL_Renderer* renderer, const MenuBar& bar) {
  if (bar.OpenIndex() < 0) return;
  const MenuRect d = bar.DropdownRect();
  Fill(renderer, d, kFace);
  // The outer edge's top and left match the face and show only where the dropdown overlies
  // something else.
  Edge(renderer, d, kFace, kDarkShadow);
  Edge(renderer, Inset(d, 1), kLight, kShadow);
  const TMenuItem& open = bar.BarItem(bar.OpenIndex());
  for (int j = 0; j < static_cast<int>(open.Items.size()); ++j) {
    const MenuRect r = bar.DropdownItemRect(j);
    // A HoverItem of -1 matches no row.
    const bool selected = bar.HoverItem() == j;
    if (selected) Fill(renderer, r, kSelected);
    DrawText(renderer, open.Items[j]->Caption, r.x + kDropdownTextLeft, r.y + r.h / 2,
             selected ? kSelectedText : kText);
  }
}
