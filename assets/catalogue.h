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

// What the pictures are loaded for. Play: only what the game draws, in the
// form it draws from; each picture lets go of its decoded pixels once that
// form is made, so no more than one picture's are held at a time, and the
// pictures nothing looks up are left out. Inspect: every picture with its
// decoded pixels, as tests and tools read them.
enum class CatalogueUse { Inspect, Play };

// Fills the list with the pictures of the catalogue, in catalogue order,
// checking each against its expected geometry.
void LoadCatalogue(TDXImageList& list, const PictureDecoder& decode,
                   CatalogueUse use = CatalogueUse::Inspect);

// The same items with the right geometry and every pixel transparent: for
// tests of game rules that need sizes but no art.
void LoadBlankCatalogue(TDXImageList& list);
