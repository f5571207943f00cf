/*
 * Holds the table of pictures and fills an image list from it, in table order. One loader finds
 * each picture's embedded file, decodes it through the caller's function and checks its size
 * before adding it. The other makes blank pictures of the same sizes without reading files.
 */
#include "assets/catalogue.h"

#include <memory>

#include "1_platform/game_error.h"
#include "assets/embedded_files.h"

const CatalogueEntry kCatalogue[] = {
    {"unit0", 386, 350, 8, 48, 50, true, clWhite, false},
    {"unit1", 386, 550, 8, 48, 50, true, clWhite, false},
    {"unit2", 386, 600, 8, 48, 50, true, clWhite, false},
    {"unitbl", 386, 551, 8, 48, 50, true, clWhite, false},
    {"bg", 128, 128, 8, 0, 0, true, 8388863, false},
    {"castle", 256, 256, 24, 0, 0, true, clWhite, false},
    {"faceWall", 128, 128, 8, 0, 0, true, clWhite, false},
    {"Rwall", 128, 128, 8, 0, 0, true, clWhite, false},
    {"LWall", 128, 128, 8, 0, 0, true, clWhite, false},
    {"side", 8, 173, 8, 0, 0, true, clWhite, false},
    {"flag", 200, 50, 8, 50, 50, true, clBlue, false},
    {"weapon", 120, 30, 8, 30, 30, true, clAqua, false},
    {"compas", 240, 30, 8, 30, 30, true, clYellow, false},
    {"scr", 640, 480, 24, 0, 0, false, clBlack, true},
};
// Taken here because the header declares the array without a bound, so sizeof works only where the
// entries are.
const size_t kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);

// A missing, undecodable or wrongly sized picture ends the load by exception, and the pictures
// added before it stay in the list.
void LoadCatalogue(TDXImageList& list, const PictureDecoder& decode, CatalogueUse use) {
  const bool play = use == CatalogueUse::Play;
  for (const CatalogueEntry& e : kCatalogue) {
    // Nothing in play looks the title picture up; decoding it took as long
    // as all the others together, before the first picture could show.
    if (play && e.optional) continue;
    const EmbeddedFile* file = FindEmbeddedPicture(e.name);
    if (!file) {
      throw GameError(std::string("Picture '") + e.name + "' is missing from the game's build");
    }
    DecodedPicture picture = decode(file->data, file->size, e.name);
    if (picture.width != e.width || picture.height != e.height) {
      throw GameError(std::string("Picture '") + e.name + "' is " + std::to_string(picture.width) +
                      " x " + std::to_string(picture.height) + " pixels, expected " +
                      std::to_string(e.width) + " x " + std::to_string(e.height));
    }
    PictureItem& item =
        list.Add(std::make_unique<PictureItem>(e.name, std::move(picture), e.patternWidth,
                                               e.patternHeight, e.transparent, e.transparentColor));
    if (play) item.DropDecodedPixels();
  }
}

void LoadBlankCatalogue(TDXImageList& list) {
  for (const CatalogueEntry& e : kCatalogue) {
    // The skipped entry is the one not marked transparent, so a blank of it would be solid black
    // rather than see-through.
    if (e.optional) continue;
    DecodedPicture p;
    p.width = e.width;
    p.height = e.height;
    p.bitCount = 24;
    // The cast comes before the product, so the count is worked out in size_t: unit0 gets 386 *
    // 350 = 135,100 pixels, each in its transparent colour.
    p.rgb.assign(static_cast<size_t>(e.width) * e.height, ColorToRgb(e.transparentColor));
    list.Add(std::make_unique<PictureItem>(e.name, std::move(p), e.patternWidth, e.patternHeight,
                                           e.transparent, e.transparentColor));
  }
}
