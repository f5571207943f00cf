#pragma once
// Writes the pictures as PNG: 8-bit palette pictures with the shared
// palette, or 24-bit RGB. No time stamps, so reruns give identical files.
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"

void WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const Palette& palette);
// Transparent pixels become `key`; opaque ones are kept off the key colour.
void WriteRgbPng(const std::string& path, const Canvas& canvas, PaletteColour key);
// Straight RGBA, four bytes a pixel, row by row (the icon).
void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
