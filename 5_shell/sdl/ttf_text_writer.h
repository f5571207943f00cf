#pragma once
// The status overlay's text: white DejaVu Sans at 12 points with a clear
// background, blended straight onto the 16-bit back surface. The six lines
// change rarely, so each string's coverage is rendered once and kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "1_platform/platform_services.h"
#include "5_shell/sdl/embedded_font.h"

class TtfTextWriter : public TextWriter {
 public:
  static constexpr int kPoints = 12;
  static constexpr size_t kCacheLimit = 64;  // strings kept before starting afresh

  TtfTextWriter();  // needs a live TtfLibrary; raises GameError without the font

  void TextOut(Surface16& surface, int x, int y, const std::string& utf8) override;

  int LineHeight() const;
  size_t CachedCount() const { return cache_.size(); }

 private:
  // Blending leaves a pixel of no coverage as it was, so the string's box is
  // blended eight pixels at a time, leaving out the eights a glyph does not
  // touch.
  static constexpr int kLanes = 8;
  struct Coverage {
    int width = 0, height = 0;
    int stride = 0;                   // width rounded up to whole eights
    std::vector<uint16_t> alpha;      // height * stride, 0 = clear, 255 = solid white
    std::vector<int32_t> eights;      // row after row: the first x of each touched eight
    std::vector<uint32_t> rowEights;  // height + 1 entries: row y's eights start here
  };
  const Coverage& Render(const std::string& utf8);

  TtfFontPtr font_;
  std::unordered_map<std::string, Coverage> cache_;
};
