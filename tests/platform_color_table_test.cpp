/*
 * Checks how TDXImageList builds its 256-entry ColorTable out of the palettes of the pictures it
 * holds. Sixteen fixed colours take slots 0 to 7 and 248 to 255, and new colours met in the
 * pictures fill the slots from 8 upward. One test runs on the real catalogue, the others on
 * one-pixel pictures made here, so the expected slot of a colour can be worked out by hand.
 * RebuildColorTable has to be called after the pictures are added.
 */
#include <gtest/gtest.h>

#include "catalogue_loaded.h"

namespace {
const PaletteEntry kFixed[16] = {
    {0, 0, 0, 0},      {0, 0, 128, 0},   {0, 128, 0, 0},     {0, 128, 128, 0},   {128, 0, 0, 0},
    {128, 0, 128, 0},  {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0},
    {0, 255, 0, 0},    {0, 255, 255, 0}, {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},
    {255, 255, 255, 0}};  // blue, green, red

// Maps fixed colour k to its slot: 7 stays at 7, 8 goes to 248 and 15 to 255.
int FixedSlot(int k) { return k < 8 ? k : 240 + k; }

// Makes a one-pixel indexed picture. The palette is padded to 256 entries with zeros, so a short
// list also offers black.
PictureItem Indexed(const char* name, std::vector<PaletteEntry> palette) {
  DecodedPicture p;
  p.width = p.height = 1;
  palette.resize(256);
  p.palette = std::move(palette);
  p.indices = {0};
  return PictureItem(name, std::move(p), 0, 0, false, clBlack);
}
}  // namespace

TEST(ColorTable, FromTheGamesArt) {
  TDXImageList list;
  LoadCatalogue(list, DecodePng);
  list.RebuildColorTable();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(list.ColorTable[FixedSlot(k)], kFixed[k]) << "fixed " << k;
  const auto& palette = list.Find("unit0")->Picture().palette;
  // Slots 8 to 240 are the 233 new colours, which keep the slot they have in the picture's own
  // palette. The seven slots after them stay zero.
  for (int i = 8; i <= 240; ++i) EXPECT_EQ(list.ColorTable[i], palette[i]) << "slot " << i;
  for (int i = 241; i <= 247; ++i) EXPECT_EQ(list.ColorTable[i], PaletteEntry{}) << "slot " << i;
  // The shared palette: fixed colours at both ends, 233 new colours between.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(palette[FixedSlot(k)], kFixed[k]);
}

TEST(ColorTable, LowestFreeSlotSkipsKnownColoursAndStopsWhenFull) {
  TDXImageList list;
  // First picture: a known colour (white), two new ones, the first repeated.
  std::vector<PaletteEntry> first = {{255, 255, 255, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}, {1, 2, 3, 0}};
  list.Add(std::make_unique<PictureItem>(Indexed("a", first)));
  // A true-colour picture offers nothing.
  DecodedPicture rgb;
  rgb.width = rgb.height = 1;
  rgb.bitCount = 24;
  rgb.rgb = {0x102030};
  list.Add(std::make_unique<PictureItem>("b", rgb, 0, 0, false, clBlack));
  // Then more distinct colours than there is room for.
  std::vector<PaletteEntry> many;
  for (int i = 0; i < 256; ++i) many.push_back({uint8_t(i), 77, 99, 0});
  list.Add(std::make_unique<PictureItem>(Indexed("c", many)));
  list.RebuildColorTable();
  EXPECT_EQ(list.ColorTable[8], (PaletteEntry{1, 2, 3, 0}));
  EXPECT_EQ(list.ColorTable[9], (PaletteEntry{4, 5, 6, 0}));
  // The first picture's zero padding is black, already in slot 0.
  EXPECT_EQ(list.ColorTable[10], (PaletteEntry{0, 77, 99, 0}));
  // Slots 10 to 247 hold 238 colours, so i runs from 0 to 237 and the last 18 are dropped without
  // touching the fixed end.
  EXPECT_EQ(list.ColorTable[247], (PaletteEntry{237, 77, 99, 0}));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(list.ColorTable[FixedSlot(k)], kFixed[k]);
}

TEST(ColorTable, StartsZeroAndRebuildsFromScratch) {
  TDXImageList list;
  for (const PaletteEntry& e : list.ColorTable) EXPECT_EQ(e, PaletteEntry{});
  // A leftover entry must be gone after the rebuild, even with no pictures in the list.
  list.ColorTable[100] = {9, 9, 9, 0};
  list.RebuildColorTable();
  EXPECT_EQ(list.ColorTable[100], PaletteEntry{});
  EXPECT_EQ(list.ColorTable[255], (PaletteEntry{255, 255, 255, 0}));
}
