#pragma once
// RGB565 to 32-bit screen pixels, one entry for each of the 65,536 colours.
// Each channel widens to 8 bits by repeating its top bits, so white stays
// white and black stays black. Whole rows are widened by arithmetic where
// SSE2 allows (eight pixels a step, and no look-ups scattered over the
// table's 256 KB), giving the table's own entries.
#include <cstdint>
#include <vector>

class Rgb565Table {
 public:
  // Where each 8-bit channel goes in the screen pixel; `alwaysSet` is or-ed
  // into every entry (an opaque alpha, for formats that have one).
  Rgb565Table(int redShift, int greenShift, int blueShift, uint32_t alwaysSet = 0);

  const uint32_t* Data() const { return entries_.data(); }
  uint32_t operator[](uint16_t colour) const { return entries_[colour]; }
  // out[i] = (*this)[in[i]] for n pixels.
  void ConvertRow(const uint16_t* in, int n, uint32_t* out) const;

  // The 8-bit channels of an RGB565 colour.
  static uint8_t Red(uint16_t c) { return Widen5(c >> 11); }
  static uint8_t Green(uint16_t c) {
    return static_cast<uint8_t>(((c >> 5) & 63) << 2 | ((c >> 5) & 63) >> 4);
  }
  static uint8_t Blue(uint16_t c) { return Widen5(c & 31); }

 private:
  static uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v & 31) << 3 | (v & 31) >> 2); }
  std::vector<uint32_t> entries_;
  // Each channel's shift within the low and the high 16 bits of a pixel
  // (16 where it is not in that half), and whether every channel lies
  // inside one half, as the arithmetic needs.
  int lowShift_[3] = {16, 16, 16}, highShift_[3] = {16, 16, 16};
  bool halves_ = false;
  [[maybe_unused]] uint32_t alwaysSet_ = 0;  // read by the vector steps only
};
