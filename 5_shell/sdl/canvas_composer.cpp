#include "5_shell/sdl/canvas_composer.h"

#include <algorithm>
#include <cstring>

#include "1_platform/game_error.h"
#include "1_platform/sdl/sdl_ptrs.h"

namespace {
Rgb565Table TableFor(uint32_t format) {
  if (!CanvasComposer::Supports(format))
    throw GameError(std::string("Cannot draw into screen pixels of format ") +
                    SDL_GetPixelFormatName(format));
  const SdlPixelFormatPtr f(SDL_AllocFormat(format));
  if (!f) throw GameError(std::string("Cannot read a screen pixel format: ") + SDL_GetError());
  return Rgb565Table(f->Rshift, f->Gshift, f->Bshift, f->Amask);
}

// The part of the menu layer an area shows, as a source of its own: sharp
// scaling blends no pixel of it with the layer's pixels around it.
CanvasSource<uint32_t> LayerPart(const SDL_Surface* layer, const CanvasRect& area) {
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, layer->w), y1 = std::min(area.y + area.h, layer->h);
  const ptrdiff_t pitch = layer->pitch / static_cast<ptrdiff_t>(sizeof(uint32_t));
  return {static_cast<const uint32_t*>(layer->pixels) + y0 * pitch + x0,
          pitch,
          std::max(x1 - x0, 0),
          std::max(y1 - y0, 0),
          x0,
          y0};
}
}  // namespace

bool CanvasComposer::Supports(uint32_t format) {
  const SdlPixelFormatPtr f(SDL_AllocFormat(format));
  if (!f) return false;
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         !SDL_ISPIXELFORMAT_INDEXED(format);
}

CanvasComposer::CanvasComposer(uint32_t format)
    : table_(TableFor(format)), format_(format), picture_(kSurfaceWidth, kSurfaceHeight) {
  GrowLayer(kMenuStripHeight);
}

// Most games never open a dropdown: a layer of the strip's rows spares
// the megabyte a canvas-sized one would hold.
void CanvasComposer::GrowLayer(int rows) {
  rows = std::min(rows, kCanvasHeight);
  if (layer_ && layer_->h >= rows) return;
  if (painter_) painter_->ForgetTextures();  // they belong to the old layer's renderer
  layerRenderer_.reset();
  layer_.reset(SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, rows, 32, format_));
  if (layer_) layerRenderer_.reset(SDL_CreateSoftwareRenderer(layer_.get()));
  if (!layerRenderer_)
    throw GameError(std::string("Cannot make the menu bar's drawing layer: ") + SDL_GetError());
}

CanvasComposer::~CanvasComposer() {
  if (painter_) painter_->ForgetTextures();  // they belong to the layer's renderer
}

void CanvasComposer::SetMenuBar(const MenuBar* bar, MenuBarPainter* painter) {
  if (painter_ && painter_ != painter) painter_->ForgetTextures();
  bar_ = bar;
  painter_ = painter;
  look_.assign(1, '\x01');  // never a real look: the next refresh paints
}

const std::vector<CanvasRect>& CanvasComposer::TakePicture(const Surface16& picture) {
  changed_.clear();
  if (picture.Width() != kSurfaceWidth || picture.Height() != kSurfaceHeight) return changed_;
  // Changed rows gather into bands, each as wide as its changes; a band
  // goes on over a few unchanged rows rather than start another rectangle.
  constexpr int kGap = 8;
  constexpr size_t kMostBands = 16;
  int lastChangedRow = -kGap - 1;
  for (int y = 0; y < kSurfaceHeight; ++y) {
    const uint16_t* in = picture.Row(y);
    uint16_t* kept = picture_.Row(y);
    if (std::memcmp(in, kept, kSurfaceWidth * sizeof(uint16_t)) == 0) continue;
    int x0 = 0, x1 = kSurfaceWidth;
    while (in[x0] == kept[x0]) ++x0;
    while (in[x1 - 1] == kept[x1 - 1]) --x1;
    std::memcpy(kept + x0, in + x0, static_cast<size_t>(x1 - x0) * sizeof(uint16_t));
    const int cy = y + kMenuStripHeight;
    if (!changed_.empty() && y - lastChangedRow <= kGap) {
      CanvasRect& band = changed_.back();
      const int right = std::max(band.x + band.w, x1);
      band.x = std::min(band.x, x0);
      band.w = right - band.x;
      band.h = cy + 1 - band.y;
    } else {
      changed_.push_back({x0, cy, x1 - x0, 1});
    }
    lastChangedRow = y;
  }
  if (changed_.size() > kMostBands) {  // one rectangle round them all
    CanvasRect all = changed_.front();
    for (const CanvasRect& r : changed_) {
      const int right = std::max(all.x + all.w, r.x + r.w);
      all.x = std::min(all.x, r.x);
      all.w = right - all.x;
    }
    all.h = changed_.back().y + changed_.back().h - all.y;
    changed_.assign(1, all);
  }
  return changed_;
}

std::string CanvasComposer::BarLook() const {
  if (!bar_ || !painter_) return {};
  // Everything the painter draws from: a caption the keys went to is raised
  // as the hovered one is.
  std::string look = std::to_string(bar_->OpenIndex()) + ',' + std::to_string(bar_->HoverBar()) +
                     ',' + std::to_string(bar_->HoverItem()) + ',' +
                     std::to_string(bar_->KeyLeaf());
  for (int i = 0; i < bar_->BarCount(); ++i) look += '\0' + bar_->BarItem(i).Caption;
  if (bar_->OpenIndex() >= 0)
    for (const TMenuItem* item : bar_->BarItem(bar_->OpenIndex()).Items)
      look += '\n' + item->Caption;
  return look;
}

bool CanvasComposer::RefreshBar() {
  std::string look = BarLook();
  if (look == look_) return false;
  look_ = std::move(look);
  uncovered_ = dropdown_;
  dropdown_ = {};
  KeepStrip();
  if (!bar_ || !painter_) {
    SDL_FillRect(layer_.get(), nullptr, SDL_MapRGB(layer_->format, 0, 0, 0));
  } else {
    if (bar_->OpenIndex() >= 0) {
      const MenuRect d = bar_->DropdownRect();
      GrowLayer(d.y + d.h);
    }
    painter_->DrawStrip(layerRenderer_.get(), *bar_);
    if (bar_->OpenIndex() >= 0) {
      painter_->DrawDropdown(layerRenderer_.get(), *bar_);
      const MenuRect d = bar_->DropdownRect();
      dropdown_ = {d.x, d.y, d.w, d.h};
    }
    SDL_RenderFlush(layerRenderer_.get());  // the drawing reaches the layer's pixels now
  }
  FindStripChange();
  return true;
}

const uint32_t* CanvasComposer::LayerRow(int y) const {
  return static_cast<const uint32_t*>(layer_->pixels) +
         static_cast<ptrdiff_t>(y) * (layer_->pitch / static_cast<int>(sizeof(uint32_t)));
}

void CanvasComposer::KeepStrip() {
  stripBefore_.resize(static_cast<size_t>(kCanvasWidth) * kMenuStripHeight);
  for (int y = 0; y < kMenuStripHeight; ++y)
    std::memcpy(stripBefore_.data() + static_cast<size_t>(y) * kCanvasWidth, LayerRow(y),
                kCanvasWidth * sizeof(uint32_t));
}

// The columns of the strip whose pixels the refresh changed, over all its
// rows: while walking only the caption with the hero's place changes.
void CanvasComposer::FindStripChange() {
  int x0 = kCanvasWidth, x1 = 0;
  for (int y = 0; y < kMenuStripHeight; ++y) {
    const uint32_t* now = LayerRow(y);
    const uint32_t* before = stripBefore_.data() + static_cast<size_t>(y) * kCanvasWidth;
    int a = 0, b = kCanvasWidth;
    while (a < b && now[a] == before[a]) ++a;
    while (b > a && now[b - 1] == before[b - 1]) --b;
    if (a < b) {
      x0 = std::min(x0, a);
      x1 = std::max(x1, b);
    }
  }
  stripChanged_ = x0 < x1 ? CanvasRect{x0, 0, x1 - x0, kMenuStripHeight} : CanvasRect{};
}

void CanvasComposer::DrawStrip(const CanvasScaler& scaler, const ScreenTarget& target) const {
  DrawStrip(scaler, target, kStrip);
}

void CanvasComposer::DrawStrip(const CanvasScaler& scaler, const ScreenTarget& target,
                               const CanvasRect& area) const {
  // The whole strip is the source, so sharp scaling blends the area's edge
  // with the strip's pixels beside it, as a full draw does.
  scaler.Scale(LayerPart(layer_.get(), kStrip), area, target);
}

void CanvasComposer::DrawPicture(const CanvasScaler& scaler, const ScreenTarget& target) const {
  // Before the first frame the empty picture shows as black.
  const CanvasSource<uint16_t> picture{
      picture_.Data(), kSurfaceWidth, kSurfaceWidth, kSurfaceHeight, 0, kMenuStripHeight};
  scaler.Scale(picture, table_, kPicture, target);
  if (dropdown_.w > 0) scaler.Scale(LayerPart(layer_.get(), dropdown_), dropdown_, target);
}

void CanvasComposer::DrawPicture(const CanvasScaler& scaler, const ScreenTarget& target,
                                 const std::vector<CanvasRect>& areas) const {
  const CanvasSource<uint16_t> picture{
      picture_.Data(), kSurfaceWidth, kSurfaceWidth, kSurfaceHeight, 0, kMenuStripHeight};
  for (const CanvasRect& a : areas) scaler.Scale(picture, table_, a, target);
  if (dropdown_.w > 0) scaler.Scale(LayerPart(layer_.get(), dropdown_), dropdown_, target);
}
