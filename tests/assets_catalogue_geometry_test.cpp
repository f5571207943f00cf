/*
 * Checks the loaded catalogue against a table of expected sizes, frames and key colours, then its
 * order, pixels, palettes and name lookup. The tests read one shared list that LoadedCatalogue
 * builds on first use, and look at decoded pixels without drawing. The table drives the size,
 * order and palette tests, so its row order matters too.
 */
#include <gtest/gtest.h>

#include <string>

#include "1_platform/game_error.h"
#include "catalogue_loaded.h"

namespace {
struct Geometry {
  const char* name;
  int width, height, bitCount, frameW, frameH, frames;
  TColor key;
};

// Rows stand in catalogue order. Frames are whole columns times whole rows: unit0 has 386 / 48 = 8
// columns and 350 / 50 = 7 rows, so 56.
const Geometry kExpected[] = {
    {"unit0", 386, 350, 8, 48, 50, 56, clWhite},     {"unit1", 386, 550, 8, 48, 50, 88, clWhite},
    {"unit2", 386, 600, 8, 48, 50, 96, clWhite},     {"unitbl", 386, 551, 8, 48, 50, 88, clWhite},
    {"bg", 128, 128, 8, 128, 128, 1, 8388863},       {"castle", 256, 256, 24, 256, 256, 1, clWhite},
    {"faceWall", 128, 128, 8, 128, 128, 1, clWhite}, {"Rwall", 128, 128, 8, 128, 128, 1, clWhite},
    {"LWall", 128, 128, 8, 128, 128, 1, clWhite},    {"side", 8, 173, 8, 8, 173, 1, clWhite},
    {"flag", 200, 50, 8, 50, 50, 4, clBlue},         {"weapon", 120, 30, 8, 30, 30, 4, clAqua},
    {"compas", 240, 30, 8, 30, 30, 8, clYellow},
};

// Swaps red and blue to match PixelRgb: the bg key 8388863 is 0x8000FF and becomes 0xFF0080.
uint32_t KeyRgb(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
}  // namespace

TEST(CatalogueGeometry, EveryItemHasItsSizeFramesAndKey) {
  const TDXImageList& list = LoadedCatalogue();
  for (const Geometry& g : kExpected) {
    SCOPED_TRACE(g.name);
    const PictureItem* item = list.Find(g.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), g.name);
    EXPECT_EQ(item->Width(), g.width);
    EXPECT_EQ(item->Height(), g.height);
    EXPECT_EQ(item->Picture().bitCount, g.bitCount);
    EXPECT_EQ(item->FrameWidth(), g.frameW);
    EXPECT_EQ(item->FrameHeight(), g.frameH);
    EXPECT_EQ(item->FrameCount(), g.frames);
    EXPECT_TRUE(item->Transparent());
    EXPECT_EQ(item->TransparentColor(), g.key);
  }
}

TEST(CatalogueGeometry, ListOrderFollowsTheCatalogue) {
  const TDXImageList& list = LoadedCatalogue();
  // The list may hold more pictures, but only after these; this also keeps Item(i) in range.
  ASSERT_GE(list.Count(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i)
    EXPECT_EQ(list.Item(i).Name(), kExpected[i].name);
}

TEST(CatalogueGeometry, UnitblHasElevenRowsAndItsLastPixelRowBelongsToNoFrame) {
  const PictureItem* item = LoadedCatalogue().Find("unitbl");
  EXPECT_EQ(item->Rows(), 11);
  EXPECT_EQ(item->Columns(), 8);
  const DecodedPicture& p = item->Picture();
  // Eleven rows of 50 cover pixel rows 0 to 549, which leaves row 550 over.
  for (int x = 0; x < p.width; ++x) EXPECT_EQ(p.PixelRgb(x, 550), 0xFFFFFFu) << "x=" << x;
}

TEST(CatalogueGeometry, GroundAndSideStripHaveNoPixelOfTheirKey) {
  for (const char* name : {"bg", "side"}) {
    const PictureItem* item = LoadedCatalogue().Find(name);
    const uint32_t key = KeyRgb(item->TransparentColor());
    int keyed = 0;
    for (int y = 0; y < item->Height(); ++y)
      for (int x = 0; x < item->Width(); ++x) keyed += item->Picture().PixelRgb(x, y) == key;
    EXPECT_EQ(keyed, 0) << name;
  }
}

TEST(CatalogueGeometry, EightBitPicturesShareOnePalette) {
  const TDXImageList& list = LoadedCatalogue();
  const auto& shared = list.Find("unit0")->Picture().palette;
  ASSERT_EQ(shared.size(), 256u);
  for (const Geometry& g : kExpected) {
    // Of the table's rows only castle, at 24 bits, is skipped.
    if (g.bitCount != 8) continue;
    EXPECT_EQ(list.Find(g.name)->Picture().palette, shared) << g.name;
  }
}

TEST(CatalogueLookup, IgnoresLetterCase) {
  const TDXImageList& list = LoadedCatalogue();
  // Equal pointers mean both spellings reach the same item; the names below keep the catalogue's
  // own spelling.
  EXPECT_EQ(list.Find("WEAPON"), list.Find("weapon"));
  EXPECT_EQ(list.Find("facewall")->Name(), "faceWall");
  EXPECT_EQ(list.Find("Lwall")->Name(), "LWall");
  EXPECT_EQ(list.Find("rWALL")->Name(), "Rwall");
}

TEST(CatalogueLookup, UnknownNameFailsNamingIt) {
  try {
    // Find must throw here, not return null, and its message repeats the name asked for.
    LoadedCatalogue().Find("dragon");
    FAIL() << "no error";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Image 'dragon' not found");
  }
}
