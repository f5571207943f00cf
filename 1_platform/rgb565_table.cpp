#include "1_platform/rgb565_table.h"

Rgb565Table::Rgb565Table(int redShift, int greenShift, int blueShift, uint32_t alwaysSet)
    : entries_(65536) {
  for (uint32_t c = 0; c < 65536; ++c) {
    const auto colour = static_cast<uint16_t>(c);
    entries_[c] = static_cast<uint32_t>(Red(colour)) << redShift |
                  static_cast<uint32_t>(Green(colour)) << greenShift |
                  static_cast<uint32_t>(Blue(colour)) << blueShift | alwaysSet;
  }
}
