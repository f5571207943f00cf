// The hero's routine: one step of walking, fighting, blocking, picking up
// the weapon, the coordinates item, the view and the compass.
#include <cmath>
#include <string>

#include "2_world/game_state.h"
#include "2_world/random.h"
#include "3_sound/sound_thread.h"
#include "4_units/compass_turn.h"
#include "4_units/float_text.h"
#include "4_units/hero_reach.h"
#include "4_units/start_round.h"
#include "4_units/unit.h"

namespace {

struct WalkRow {
  int state, alsoState;  // alsoState -1: a single direction
  double dx, dy;
  int32_t facing;
};

// Tested in this order; a later row overrides the facing of an earlier one,
// and a diagonal row takes back one pixel of each straight move.
constexpr WalkRow kWalkRows[] = {
    {InputUp, -1, 0, -3, 5},         {InputDown, -1, 0, 3, 1},
    {InputLeft, -1, -3, 0, 3},       {InputRight, -1, 3, 0, 7},
    {InputRight, InputUp, -1, 1, 6}, {InputRight, InputDown, -1, -1, 8},
    {InputLeft, InputUp, 1, 1, 4},   {InputLeft, InputDown, 1, -1, 2},
};

bool Held(const TDXInput& input, const WalkRow& row) {
  return input.State(row.state) && (row.alsoState < 0 || input.State(row.alsoState));
}

}  // namespace

void TUnitHero::DoStep(int32_t stepCount) {
  TUnit::DoStep(stepCount);  // back to the standing frame unless set below

  const double prevX = X, prevY = Y;
  const TDXInput& input = parts_.input;

  for (const WalkRow& row : kWalkRows) {
    if (!Held(input, row)) continue;
    X += row.dx;
    Y += row.dy;
    SetFacing(row.facing);
    FramePos = Facing() + (HeroStepPhase ? 7 : 15);
  }

  // Only an armed hero starts an attack; one already running goes on.
  if (Image != parts_.pictures.Find("unit0") && !HeroAttacking && input.State(InputFire)) {
    HeroAttacking = true;
    HeroAttackFrame = 0;
  }

  // Reach is judged where the hero walked to, before walls may send it back.
  const bool enemyInReach = Enemy && HeroReaches(Facing(), X, Y, Enemy->X, Enemy->Y);

  if (HeroAttacking) {
    FramePos = Facing() + 55 + 8 * HeroAttackFrame;
    if (HeroAttackFrame == 2 && HeroTick > 13 && enemyInReach) Enemy->Life -= 1;
    if (Enemy && Enemy->Life < 1) {
      // This hero is killed too but stays valid until RemoveDead, so the
      // rest of the step carries on for it.
      Enemy->Kill();
      if (Hero) Hero->Kill();
      StartRound(parts_);
      ++HeroFrags;
    }
    if (HeroTick % 8 == 0) ++HeroAttackFrame;
    if (HeroAttackFrame > 4) HeroAttacking = false;
  }

  if (HeroTick > 17) {
    HeroStepPhase = !HeroStepPhase;
    HeroTick = 0;
  }
  ++HeroTick;

  if (Castle) ResolveObstacle(*Castle, prevX, prevY);
  for (int32_t i = 0; i < ObstacleCount && i < kObstacleCapacity; ++i)
    if (Obstacles[i]) ResolveObstacle(*Obstacles[i], prevX, prevY);

  if (Weapon && std::fabs(X - Weapon->X) < 16 && std::fabs(Y - Weapon->Y) < 16) {
    ReseedRandom();
    Image = parts_.pictures.Find("unit" + std::to_string(Weapon->FrameStart + 1));
    Weapon->X = RandomBelow(1000);
    Weapon->Y = RandomBelow(1000);
    Weapon->FrameStart = RandomBelow(2);  // the kind lying there next
    SoundThread = new tsound(parts_.waves, RandomBelow);
  }

  parts_.coordinates = FloatText(X) + " " + FloatText(Y);

  // The view follows: the hero keeps its place on the screen.
  if (MoveBackground) {
    TSpriteEngine& view = *Engine();
    view.X -= X - prevX;
    view.Y -= Y - prevY;
  }

  if (Compass) {
    Compass->X = X + 300;
    Compass->Y = Y - 220;
    if (Enemy) Compass->FrameStart = CompassFrame(X, Y, Enemy->X, Enemy->Y, Compass->FrameStart);
  }
}
