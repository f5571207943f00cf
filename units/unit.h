#pragma once
// The game's sprite classes: units with life and facing, and the map pieces
// (walls, castle, flag, weapon, compass) with their collision masks.
#include <cstdint>
#include <vector>

#include "shell/platform/sprite_engine.h"

class tMap;

class TUnit : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
  int32_t Life = 0;

  // Facing lives in the inherited FrameCount: 1 down ... 8 down-right, 0 before the first move.
  int32_t Facing() const { return FrameCount; }
  void SetFacing(int32_t f) { FrameCount = f; }

  void DoStep(int32_t stepCount) override;  // the animation step only

  // Sends the unit back to (previousX, previousY) when its centre runs into
  // a blocked cell of the piece, and sets both draw orders by depth.
  void ResolveObstacle(tMap& obstacle, double previousX, double previousY);
};

class TUnitHero : public TUnit {
 public:
  using TUnit::TUnit;
  void DoStep(int32_t stepCount) override;  // the hero's routine
};

class TUnitEnemy : public TUnit {
 public:
  using TUnit::TUnit;
  void DoStep(int32_t) override {}  // stepped by its turns, not by frames
};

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
