#include "4_units/enemy_turn.h"

#include <cmath>
#include <limits>

#include "1_platform/rounding.h"
#include "2_world/game_state.h"
#include "2_world/random.h"
#include "4_units/start_round.h"
#include "4_units/unit.h"

namespace {

// Reaches around the enemy's position: toward smaller X, larger X, smaller Y, larger Y.
struct Reach {
  int32_t left, right, up, down;
};

// Index: Facing - 1.
constexpr Reach kSightByFacing[8] = {
    {130, 130, 270, 0}, {270, 0, 270, 0}, {270, 0, 130, 130}, {270, 0, 0, 270},
    {130, 130, 0, 270}, {0, 270, 0, 270}, {0, 270, 130, 130}, {0, 270, 270, 0},
};

constexpr Reach kHitBoxByFacing[8] = {
    {10, 10, 23, 0}, {19, 0, 23, 0}, {19, 0, 12, 12}, {19, 0, 0, 23},
    {10, 10, 0, 23}, {0, 19, 0, 23}, {0, 19, 12, 12}, {0, 19, 23, 0},
};

bool ValidFacing(int32_t facing) { return facing >= 1 && facing <= 8; }

// Strictly inside the box around (x, y).
bool Inside(const Reach& r, double x, double y, double px, double py) {
  return x - r.left < px && px < x + r.right && y - r.up < py && py < y + r.down;
}

// The wander limits of the field; the limits themselves do not count.
constexpr double kWanderLeft = -500, kWanderRight = 1007, kWanderTop = -300, kWanderBottom = 921;

// DX + DY at or below this: the enemy chases even what it cannot see.
constexpr double kNoticeDistance = 270;
// Nearer than this on an axis: no step on that axis.
constexpr double kCloseOnAxis = 19;
// Nearer than this (DX + DY): an attack starts.
constexpr double kAttackDistance = 38;
constexpr double kChaseStep = 3;

// Walking and attack frames of "unitbl": column Facing - 1.
constexpr int32_t kWalkFramePhaseTrue = 7, kWalkFramePhaseFalse = 15, kAttackFrameBase = 55;
// Unit sheets: the animation step of a unit that the AI thread paces.
constexpr int32_t kEnemyStepCount = 150;

void Wander(EnemyDecisionState& s, const TUnit& enemy) {
  if (enemy.X == s.LastX) {
    // The last step left X unchanged: something blocks the way, so turn
    // one axis around (X and Y in turn) and pick new short steps.
    if (s.FlipXNext) {
      s.IncreaseX = !s.IncreaseX;
      s.FlipXNext = false;
    } else {
      s.IncreaseY = !s.IncreaseY;
      s.FlipXNext = true;
    }
    s.StepX = RandomBelow(3);
    s.StepY = RandomBelow(3);
  }
  const double x0 = enemy.X, y0 = enemy.Y;
  s.LastX = x0;
  if (x0 < kWanderLeft) {
    s.StepY = RandomBelow(5);
    s.IncreaseX = true;
  }
  if (x0 > kWanderRight) {
    s.StepY = RandomBelow(5);
    s.IncreaseX = false;
  }
  if (y0 < kWanderTop) {
    s.IncreaseY = true;
    s.StepX = RandomBelow(5);
  }
  if (y0 > kWanderBottom) {
    s.StepX = RandomBelow(5);
    s.IncreaseY = false;
  }
  EnemyTargetX = s.IncreaseX ? x0 + s.StepX : x0 - s.StepX;
  EnemyTargetY = s.IncreaseY ? y0 + s.StepY : y0 - s.StepY;
}

void Chase(EnemyDecisionState& s, const TUnit& enemy, const TUnit& hero) {
  const double x0 = enemy.X, y0 = enemy.Y, hx = hero.X, hy = hero.Y;
  s.LastX = x0;
  if (std::fabs(x0 - hx) >= kCloseOnAxis) {
    if (x0 > hx) EnemyTargetX = x0 - kChaseStep;
    if (x0 < hx) EnemyTargetX = x0 + kChaseStep;
  }
  if (std::fabs(y0 - hy) >= kCloseOnAxis) {
    if (y0 > hy) EnemyTargetY = y0 - kChaseStep;
    if (y0 < hy) EnemyTargetY = y0 + kChaseStep;
  }
  if (std::fabs(x0 - hx) + std::fabs(y0 - hy) < kAttackDistance && !EnemyAttacking) {
    EnemyAttacking = true;
    EnemyAttackFrame = 0;
  }
}

// Sets facing and walking frame; a later test overrides an earlier one.
void FaceTarget(TUnit& unit, double x0, double y0, double tx, double ty) {
  auto face = [&](int32_t facing) {
    unit.SetFacing(facing);
    unit.FramePos = facing + (EnemyStepPhase ? kWalkFramePhaseTrue : kWalkFramePhaseFalse);
  };
  if (y0 > ty) face(5);
  if (y0 < ty) face(1);
  if (x0 > tx) face(3);
  if (x0 < tx) face(7);
  if (x0 < tx && y0 > ty) face(6);
  if (x0 < tx && y0 < ty) face(8);
  if (x0 > tx && y0 > ty) face(4);
  if (x0 > tx && y0 < ty) face(2);
}

// A frame counter that runs on for as long as the game does; it stops at
// the top of its range instead of overflowing.
void CountUp(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

void Attack(TUnitEnemy& unit, double x0, double y0) {
  unit.FramePos = unit.Facing() + kAttackFrameBase + 8.0 * EnemyAttackFrame;
  if (!Hero) return;
  // An enemy that has not moved yet (a new one in a running attack) has no
  // facing and so no hit box: it cannot hit.
  if (EnemyAttackFrame == 2 && EnemyTick > 13 && ValidFacing(unit.Facing()) &&
      Inside(kHitBoxByFacing[unit.Facing() - 1], x0, y0, Hero->X, Hero->Y)) {
    Hero->Life -= 1;
  }
  if (Hero->Life < 1) {
    if (Enemy) Enemy->Kill();
    Hero->Kill();
    StartRound(unit.Parts());
    EnemyFrags += 1;
  }
}

void AdvanceCounters() {
  if (EnemyTick % 7 == 0) CountUp(EnemyAttackFrame);
  if (EnemyAttackFrame > 3) EnemyAttacking = false;
  if (EnemyTick > 15) {
    EnemyStepPhase = !EnemyStepPhase;
    EnemyTick = 0;
  }
  EnemyTick += 1;
}

void ResolveObstacles(TUnit& unit, double x0, double y0) {
  int32_t count = ObstacleCount;  // read once, before the castle: a piece added meanwhile waits
  if (Castle) unit.ResolveObstacle(*Castle, x0, y0);
  if (count > kObstacleCapacity) count = kObstacleCapacity;
  for (int32_t i = 0; i < count; ++i)
    if (Obstacles[i]) unit.ResolveObstacle(*Obstacles[i], x0, y0);
}

}  // namespace

EnemyDecisionState::EnemyDecisionState() : LastX(-std::numeric_limits<double>::infinity()) {}

EnemyDecisionState EnemyDecision;

void ResetEnemyDecision() { EnemyDecision = EnemyDecisionState(); }

void ChooseEnemyTarget() {
  EnemyDecisionState& s = EnemyDecision;
  const int32_t facing = Enemy->Facing();
  if (ValidFacing(facing)) {
    const Reach& r = kSightByFacing[facing - 1];
    s.SightLeft = r.left;
    s.SightRight = r.right;
    s.SightUp = r.up;
    s.SightDown = r.down;
  }
  const double dx = std::fabs(Enemy->X - Hero->X);
  const double dy = std::fabs(Enemy->Y - Hero->Y);
  const Reach sight{s.SightLeft, s.SightRight, s.SightUp, s.SightDown};
  const bool inSight = Inside(sight, Enemy->X, Enemy->Y, Hero->X, Hero->Y);
  if (dx + dy > kNoticeDistance && !inSight)
    Wander(s, *Enemy);
  else
    Chase(s, *Enemy, *Hero);
}

void EnemyStep(TUnitEnemy& unit) {
  // The standing frame of the facing, unless this step walks or attacks.
  unit.TUnit::DoStep(kEnemyStepCount);
  const double x0 = unit.X, y0 = unit.Y;
  FaceTarget(unit, x0, y0, EnemyTargetX, EnemyTargetY);
  if (EnemyAttacking) Attack(unit, x0, y0);
  // A killed enemy finishes its step: it stays valid until RemoveDead.
  AdvanceCounters();
  unit.X = EnemyTargetX;
  unit.Y = EnemyTargetY;
  ResolveObstacles(unit, x0, y0);
  unit.SetZ(ClampToInt32(Round(unit.Y)));
}

void RunEnemyTurn() {
  if (!Hero || !Enemy) return;
  ChooseEnemyTarget();
  EnemyStep(*Enemy);
}
