#pragma once
// Nearest-neighbour copies of canvas rectangles into a 32-bit screen buffer
// through a layout: RGB565 sources (the picture) through the colour table,
// 32-bit sources (the menu layer) as they are; each source row goes through
// the table once. With a whole factor each source row is widened once and
// the copies below it are plain memcpy; a fractional scale looks each column
// up in a precomputed map and writes that row to every screen row that
// shows it. A sharp fractional scale blends the taps of each screen
// pixel: each source row is widened once, and each screen row is a copy of
// one widened row or a blend of two.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "1_platform/canvas_layout.h"
#include "1_platform/rgb565_table.h"
#include "1_platform/smooth_taps.h"

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// A canvas-coordinate view of width x height pixels placed at (originX,
// originY) on the canvas: canvas pixel (x, y) is at
// pixels[(y - originY) * pitch + (x - originX)]; pitch in pixels.
template <class Pixel>
struct CanvasSource {
  const Pixel* pixels = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  const Pixel* At(int x, int y) const { return pixels + (y - originY) * pitch + (x - originX); }
};

// The screen buffer, window-sized; pitch in pixels.
struct ScreenTarget {
  uint32_t* pixels = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0, height = 0;
};

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class CanvasScaler {
 public:
  explicit CanvasScaler(const CanvasLayout& layout);

  const CanvasLayout& Layout() const { return layout_; }
  // The screen pixels a canvas rectangle covers: in sharp scaling, every
  // one whose colour it has a share in.
  ScreenRect Covered(const CanvasRect& area) const;
  // The taps of each screen column (row) of the canvas; empty unless sharp.
  const std::vector<SmoothTap>& ColumnTaps() const { return columnTaps_; }
  const std::vector<SmoothTap>& RowTaps() const { return rowTaps_; }

  // Only the part of `area` that lies on both the canvas and the source is
  // drawn; nothing when the layout does not lie inside the target. In sharp
  // scaling the source is a whole layer of its own (the strip, a dropdown,
  // the picture): its edge pixels are never blended with what lies beyond,
  // and only the screen pixels that show mostly the source are written.
  void Scale(const CanvasSource<uint16_t>& source, const Rgb565Table& table, const CanvasRect& area,
             const ScreenTarget& target) const;
  void Scale(const CanvasSource<uint32_t>& source, const CanvasRect& area,
             const ScreenTarget& target) const;

 private:
  // convertRow(source pixels, n, out) puts n source pixels into screen ones.
  template <class Pixel, class ConvertRow>
  void ScaleArea(const CanvasSource<Pixel>& source, const CanvasRect& area,
                 const ScreenTarget& target, ConvertRow convertRow) const;
  template <class Pixel, class ConvertRow>
  void ScaleSmooth(const CanvasSource<Pixel>& source, const CanvasRect& area,
                   const ScreenTarget& target, ConvertRow convertRow) const;

  CanvasLayout layout_;
  std::vector<int> sourceColumn_;  // canvas column of each scaled column
  std::vector<SmoothTap> columnTaps_, rowTaps_;
  // Working rows, scratch of one drawing at a time (a scaler is used by one
  // thread): a source row through the colour table, indexed by canvas
  // column; sharp scaling's two widened rows (the rows a screen row blends)
  // and its pairs of neighbouring colours; the nearest stretch's one row.
  mutable std::vector<uint32_t> converted_;
  mutable std::vector<uint32_t> widened_[2];
  mutable std::vector<uint16_t> pairs_;
  mutable std::vector<uint32_t> picked_;
  // Each column's first tap and both taps' shares (ColumnShares, four
  // lanes a column): for sources as wide as the canvas, and made afresh
  // for a narrower one.
  std::vector<int> wholeFrom_;
  std::vector<uint32_t> wholeShares_;
  mutable std::vector<int> columnFrom_;
  mutable std::vector<uint32_t> columnShares_;
};
