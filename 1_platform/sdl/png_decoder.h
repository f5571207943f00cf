#pragma once
// Decodes the pictures built into the game (PNG) with SDL2_image.
#include <cstddef>
#include <string>

#include "1_platform/image_catalogue.h"

// 8-bit indexed pictures keep their palette (padded to 256 entries) and
// indices; every other picture comes back 24-bit as 0x00RRGGBB per pixel.
// Raises GameError naming the picture and the reason on failure.
DecodedPicture DecodePng(const unsigned char* data, size_t size, const std::string& name);
