#pragma once
// The units: sprites with life and facing that walk among the map pieces.
#include <cstdint>

#include "1_platform/sprite_engine.h"
#include "2_world/map_piece.h"
#include "4_units/game_parts.h"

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

// The hero and the enemy join the game's engine and keep its parts: the
// hero reads the input and sets its pictures from them, and the round that
// either one ends starts anew with them.
class TUnitHero : public TUnit {
 public:
  explicit TUnitHero(const GameParts& parts) : TUnit(&parts.engine), parts_(parts) {}
  void DoStep(int32_t stepCount) override;  // the hero's routine
  const GameParts& Parts() const { return parts_; }

 private:
  const GameParts& parts_;
};

class TUnitEnemy : public TUnit {
 public:
  explicit TUnitEnemy(const GameParts& parts) : TUnit(&parts.engine), parts_(parts) {}
  void DoStep(int32_t) override {}  // stepped by its turns, not by frames
  const GameParts& Parts() const { return parts_; }

 private:
  const GameParts& parts_;
};
