#pragma once
// The map pieces (walls, castle, flag, weapon, compass): pictures with a
// collision mask that units are sent back from.
#include <cstdint>
#include <vector>

#include "1_platform/sprite_engine.h"

class tMap : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
  // Mask[i][j]: column i (along X, 0..w+1), row j (along Y, 0..h+1); set = blocked.
  std::vector<std::vector<bool>> Mask;

  // A cell beyond the mask is open ground: units near a piece's edge may
  // address one, and it must never block or be read from outside the mask.
  bool Blocked(int64_t i, int64_t j) const {
    if (i < 0 || static_cast<uint64_t>(i) >= Mask.size()) return false;
    const auto& column = Mask[static_cast<size_t>(i)];
    if (j < 0 || static_cast<uint64_t>(j) >= column.size()) return false;
    return column[static_cast<size_t>(j)];
  }
};
