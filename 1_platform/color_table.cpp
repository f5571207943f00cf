#include <unordered_set>

#include "1_platform/image_catalogue.h"

namespace {
// The sixteen colours the display reserves, in their slots.
struct FixedSlot {
  int slot;
  uint8_t red, green, blue;
};
constexpr FixedSlot kFixedColours[] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},     {2, 0, 128, 0},     {3, 128, 128, 0},
    {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},   {7, 192, 192, 192},
    {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},   {251, 255, 255, 0},
    {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255}, {255, 255, 255, 255}};
}  // namespace

// The display's 256 colours: the fixed ones, then every new colour of the
// pictures' palettes in list order, each in the lowest free slot.
void TDXImageList::RebuildColorTable() {
  ColorTable = {};
  std::array<bool, 256> used{};
  int usedCount = 0;
  // The colours already in a slot, to look each new one up at once: the
  // pictures bring twelve palettes of 256 entries.
  std::unordered_set<uint32_t> present;
  present.reserve(512);
  auto key = [](const PaletteEntry& c) {
    return uint32_t{c.blue} | uint32_t{c.green} << 8 | uint32_t{c.red} << 16 |
           uint32_t{c.reserved} << 24;
  };
  for (const FixedSlot& f : kFixedColours) {
    ColorTable[f.slot] = {f.blue, f.green, f.red, 0};
    used[f.slot] = true;
    present.insert(key(ColorTable[f.slot]));
    ++usedCount;
  }
  int slot = 0;  // the lowest free slot: slots are only ever taken
  for (const auto& item : items_) {
    if (usedCount == 256) break;
    const DecodedPicture& p = item->Picture();
    if (p.bitCount > 8) continue;  // true-colour pictures offer no palette
    for (const PaletteEntry& c : p.palette) {
      if (!present.insert(key(c)).second) continue;
      while (slot < 256 && used[slot]) ++slot;
      if (slot == 256) break;  // full: the rest is dropped
      ColorTable[slot] = c;
      used[slot] = true;
      ++usedCount;
    }
  }
}
