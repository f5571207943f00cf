#pragma once
// The named picture list: every picture of the game, found by name with
// letter case ignored, cut into frames numbered row by row, drawn with its
// colour key through precomputed opaque runs.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "1_platform/surface.h"

// One palette or colour-table entry in the stored byte order.
struct PaletteEntry {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const PaletteEntry&) const = default;
};

// A picture as the decoder hands it over: 8-bit indexed with its palette,
// or 24-bit with one 0x00RRGGBB value per pixel.
struct DecodedPicture {
  int width = 0, height = 0;
  int bitCount = 8;
  std::vector<PaletteEntry> palette;  // 256 entries for 8-bit pictures
  std::vector<uint8_t> indices;       // width * height, 8-bit pictures
  std::vector<uint32_t> rgb;          // width * height, 24-bit pictures, 0x00RRGGBB
  uint32_t PixelRgb(int x, int y) const;
};

// A colour constant (0x00BBGGRR) as a decoded picture holds it (0x00RRGGBB).
constexpr uint32_t ColorToRgb(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class PictureItem {
 public:
  PictureItem(std::string name, DecodedPicture picture, int patternWidth, int patternHeight,
              bool transparent, TColor transparentColor);

  const std::string& Name() const { return name_; }
  int Width() const { return picture_.width; }
  int Height() const { return picture_.height; }
  int PatternWidth() const { return patternWidth_; }
  int PatternHeight() const { return patternHeight_; }
  int FrameWidth() const { return patternWidth_ > 0 ? patternWidth_ : picture_.width; }
  int FrameHeight() const { return patternHeight_ > 0 ? patternHeight_ : picture_.height; }
  // Worked out once: every draw asks, thousands of times a frame.
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int FrameCount() const { return columns_ * rows_; }
  bool Transparent() const { return transparent_; }
  TColor TransparentColor() const { return transparentColor_; }
  // The picture as decoded; after DropDecodedPixels only its size, depth
  // and palette remain.
  const DecodedPicture& Picture() const { return picture_; }

  // Lets the display draw the picture; done when the display initialises.
  // Until then drawing does nothing.
  void Prepare();
  bool Ready() const { return ready_; }
  // Makes the drawable 16-bit form now (drawing still waits for Prepare) and
  // lets go of the decoded pixels, which nothing reads once it exists.
  void DropDecodedPixels();

  // Draws frame n with its top-left corner at (x, y), clipped to the surface.
  // Nothing for n out of range or before Prepare.
  void DrawFrame(Surface16& target, int n, int64_t x, int64_t y) const;

  // After Prepare: whether frame n shows every one of its pixels (false
  // for n out of range), and its row fy in drawable form, for callers that
  // copy whole opaque rows themselves.
  bool FrameOpaque(int n) const { return ready_ && n >= 0 && n < FrameCount() && frameOpaque_[n]; }
  // The row is valid only where FrameOpaque(n).
  const uint16_t* FrameRow(int n, int fy) const {
    return pixels565_.data() + frameRowPixel_[n][fy];
  }

 private:
  struct Run {
    uint16_t start, length;
  };
  std::string name_;
  DecodedPicture picture_;
  int patternWidth_, patternHeight_;
  bool transparent_;
  TColor transparentColor_;
  void MakeDrawable();
  bool drawable_ = false;
  bool ready_ = false;
  int columns_ = 0, rows_ = 0;
  // Only the pixels that show, run after run, row after row, frame after
  // frame: most of a figure's sheet is its transparent colour, never drawn.
  std::vector<uint16_t> pixels565_;
  std::vector<std::vector<Run>> frameRuns_;  // per frame: runs of every frame row, row after row
  std::vector<std::vector<uint32_t>> frameRowStart_;  // per frame: index of each row's first run
  std::vector<std::vector<uint32_t>> frameRowPixel_;  // per frame: where each row's pixels begin
  std::vector<uint8_t> frameOpaque_;                  // per frame: every pixel shows
};

class TDXImageList {
 public:
  // Adds a picture; a name already present (ignoring case) is refused.
  PictureItem& Add(std::unique_ptr<PictureItem> item);
  // Letter case ignored; fails with "Image '<name>' not found".
  PictureItem* Find(std::string_view name) const;
  PictureItem* TryFind(std::string_view name) const;  // nullptr when missing
  size_t Count() const { return items_.size(); }
  PictureItem& Item(size_t i) const { return *items_[i]; }
  void PrepareAll();

  // 256 entries of blue, green, red, zero; all zero until rebuilt.
  std::array<PaletteEntry, 256> ColorTable{};
  void RebuildColorTable();

 private:
  std::vector<std::unique_ptr<PictureItem>> items_;
};
