#pragma once
// Composes what the window shows into 32-bit screen pixels: the menu strip
// and any open dropdown, painted into a layer only when the bar's look
// changes (the layer is as tall as the strip until a dropdown needs more),
// and the picture converted through the colour table; both scaled through
// one layout. Keeps the last picture so the window can be drawn again
// between frames (a menu opened while the game is inactive).
#include <SDL.h>

#include <string>
#include <vector>

#include "1_platform/canvas_scaler.h"
#include "1_platform/rgb565_table.h"
#include "1_platform/sdl/sdl_ptrs.h"
#include "1_platform/surface.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/menu_metrics.h"

class CanvasComposer {
 public:
  static constexpr CanvasRect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};
  static constexpr CanvasRect kStrip{0, 0, kCanvasWidth, kMenuStripHeight};
  static constexpr CanvasRect kPicture{0, kMenuStripHeight, kSurfaceWidth, kSurfaceHeight};

  // Whether screen pixels of this SDL format can be written (32 bits, 8
  // bits a channel).
  static bool Supports(uint32_t format);

  // Raises GameError for a format it does not support.
  explicit CanvasComposer(uint32_t format);
  ~CanvasComposer();
  CanvasComposer(const CanvasComposer&) = delete;
  CanvasComposer& operator=(const CanvasComposer&) = delete;

  // The bar drawn above the picture; either may be null (no bar).
  void SetMenuBar(const MenuBar* bar, MenuBarPainter* painter);
  // Keeps a new picture; returns the canvas areas where it differs from
  // the one before (a standing scene changes only where something moves).
  const std::vector<CanvasRect>& TakePicture(const Surface16& picture);

  // Paints the bar into the layer if its look changed; true then.
  bool RefreshBar();
  // The part of the strip the latest refresh changed (a caption that
  // counts, while the rest stays): empty when none.
  const CanvasRect& StripChanged() const { return stripChanged_; }
  // The strip, or only an area of it.
  void DrawStrip(const CanvasScaler& scaler, const ScreenTarget& target) const;
  void DrawStrip(const CanvasScaler& scaler, const ScreenTarget& target,
                 const CanvasRect& area) const;
  // The picture (black until the first one), or some areas of it, with the
  // open dropdown over it.
  void DrawPicture(const CanvasScaler& scaler, const ScreenTarget& target) const;
  void DrawPicture(const CanvasScaler& scaler, const ScreenTarget& target,
                   const std::vector<CanvasRect>& areas) const;
  // The open dropdown's canvas area; empty while none is open.
  const CanvasRect& Dropdown() const { return dropdown_; }
  // Where the dropdown was before the latest refresh that changed it: the
  // picture shows there again.
  const CanvasRect& Uncovered() const { return uncovered_; }

  const Rgb565Table& Table() const { return table_; }

 private:
  std::string BarLook() const;
  // A layer at least this many rows tall; the one before is let go.
  void GrowLayer(int rows);
  const uint32_t* LayerRow(int y) const;
  void KeepStrip();
  void FindStripChange();

  Rgb565Table table_;
  uint32_t format_;
  SdlSurfacePtr layer_;
  SdlRendererPtr layerRenderer_;  // draws into layer_, so goes first
  Surface16 picture_;
  std::vector<CanvasRect> changed_;
  const MenuBar* bar_ = nullptr;
  MenuBarPainter* painter_ = nullptr;
  std::string look_;       // of the bar as the layer shows it
  CanvasRect dropdown_{};  // the open dropdown in the layer, empty when closed
  CanvasRect uncovered_{};
  std::vector<uint32_t> stripBefore_;  // the strip's pixels before a refresh
  CanvasRect stripChanged_{};
};
