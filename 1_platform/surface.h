#pragma once
// The back surface every frame is composed in: 641 x 481 pixels of RGB565,
// a plain memory buffer so frames can be composed and checked headless.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSurfaceWidth = 641;
constexpr int kSurfaceHeight = 481;

// 0x00BBGGRR colour value as the game's colour constants use it.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clBlue = 0xFF0000, clAqua = 0xFFFF00,
                 clYellow = 0x00FFFF;

constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
constexpr uint16_t ColorTo565(TColor c) {
  return Rgb565(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class Surface16 {
 public:
  Surface16(int width = kSurfaceWidth, int height = kSurfaceHeight)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t At(int x, int y) const { return Row(y)[x]; }
  uint16_t* Data() { return pixels_.data(); }
  const uint16_t* Data() const { return pixels_.data(); }
  void Fill(uint16_t colour) { pixels_.assign(pixels_.size(), colour); }

 private:
  int width_, height_;
  std::vector<uint16_t> pixels_;
};
