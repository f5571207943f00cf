#pragma once
// Files built into the binary (pictures, the overlay font), by name.
#include <cstddef>
#include <string_view>

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  unsigned long size;
};

// The PNG of the picture with this catalogue name, or nullptr.
const EmbeddedFile* FindEmbeddedPicture(std::string_view name);
// The overlay and menu font (TrueType), or nullptr.
const EmbeddedFile* EmbeddedFont();
