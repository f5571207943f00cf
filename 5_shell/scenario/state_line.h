#pragma once
// The state line printed after a frame: what a golden run compares.
#include <cstdint>
#include <string>

#include "1_platform/surface.h"

class TForm1;

// 64-bit FNV-1a over the pixels, row by row, each pixel low byte first.
uint64_t SurfaceHash(const Surface16& surface);

std::string StateLine(TForm1& form, int64_t frame, int32_t lagCount);
