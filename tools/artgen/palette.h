#pragma once
// The one palette every 8-bit picture shares: the sixteen fixed colours at
// 0-7 and 248-255, 233 colours of our own at 8-240, black repeated at
// 241-247 so the game's colour table ends up exactly as the display expects.
#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

struct PaletteColour {
  uint8_t r, g, b;
};

using Palette = std::array<PaletteColour, 256>;

// Indices of the fixed colours the pictures use as colour keys.
constexpr int kKeyYellow = 251, kKeyBlue = 252, kKeyAqua = 254, kKeyWhite = 255;
constexpr int kOwnColours = 233;

const Palette& SharedPalette();

// Nearest palette colour for an opaque pixel; never one of the key colours,
// so a figure cannot punch holes in itself.
uint8_t NearestIndex(Rgb c);

// Indexed pixels of a canvas: opaque pixels by nearest colour, the rest the key.
std::vector<uint8_t> Quantise(const Canvas& canvas, int keyIndex);
