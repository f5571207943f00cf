#pragma once
// The scaler as it was before its fractional paths were made faster, kept
// unchanged as the picture the faster paths must match pixel for pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "1_platform/canvas_scaler.h"

namespace reference {
class ReferenceScaler {
 public:
  explicit ReferenceScaler(const CanvasLayout& layout);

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
  void Scale(const CanvasSource<uint16_t>& source, const uint32_t* table, const CanvasRect& area,
             const ScreenTarget& target) const;
  void Scale(const CanvasSource<uint32_t>& source, const CanvasRect& area,
             const ScreenTarget& target) const;

 private:
  template <class Pixel, class Convert>
  void ScaleArea(const CanvasSource<Pixel>& source, const CanvasRect& area,
                 const ScreenTarget& target, Convert convert) const;
  template <class Pixel, class Convert>
  void ScaleSmooth(const CanvasSource<Pixel>& source, const CanvasRect& area,
                   const ScreenTarget& target, Convert convert) const;

  CanvasLayout layout_;
  std::vector<int> sourceColumn_;  // canvas column of each scaled column
  std::vector<SmoothTap> columnTaps_, rowTaps_;
  // Sharp scaling's working rows: a source row in screen pixels (two, the
  // rows a screen row blends), and a source row through the colour table.
  // Scratch of one drawing at a time: a scaler is used by one thread.
  mutable std::vector<uint32_t> widened_[2];
  mutable std::vector<uint32_t> converted_;
  // Each column's first tap and both taps' shares (8 lanes a column): for
  // sources as wide as the canvas, and made afresh for a narrower one.
  std::vector<int> wholeFrom_;
  std::vector<uint16_t> wholeShares_;
  mutable std::vector<int> columnFrom_;
  mutable std::vector<uint16_t> columnShares_;
};
}  // namespace reference
