#pragma once
// The game's picture catalogue: which pictures exist, their geometry and
// transparent colours, and loading them from the PNGs built into the binary.
#include <cstddef>
#include <functional>
#include <string>

#include "1_platform/image_catalogue.h"

struct CatalogueEntry {
  const char* name;
  int width, height, bitCount;
  int patternWidth, patternHeight;
  bool transparent;
  TColor transparentColor;
  bool optional;  // the title picture, which nothing uses
};

extern const CatalogueEntry kCatalogue[];
extern const size_t kCatalogueSize;

// Decodes one picture file's bytes; raises GameError naming the picture and
// the reason when they cannot be decoded.
using PictureDecoder =
    std::function<DecodedPicture(const unsigned char* data, size_t size, const std::string& name)>;

// Fills the list with every picture of the catalogue that the game uses
// (all but the optional title picture), in catalogue order, checking each
// against its expected geometry.
void LoadCatalogue(TDXImageList& list, const PictureDecoder& decode);

// The same items with the right geometry and every pixel transparent: for
// tests of game rules that need sizes but no art.
void LoadBlankCatalogue(TDXImageList& list);
