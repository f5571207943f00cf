#pragma once
// Saves the 16-bit back surface as a PNG file.
#include <string>

#include "1_platform/surface.h"

// Empty on success, else the reason.
std::string WriteSurfacePng(const Surface16& surface, const std::string& path);
