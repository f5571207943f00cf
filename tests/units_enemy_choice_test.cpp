// The enemy's decision: sight, wander with its limits and stuck test, chase
// and the start of an attack.
#include <cmath>

#include "tests/enemy_fixture.h"

namespace {

class EnemyChoice : public EnemyFixture {
 protected:
  // Wander would move the enemy by exactly (+1, +1): easy to tell from a chase.
  void WanderByOne() {
    EnemyDecision.StepX = EnemyDecision.StepY = 1;
    EnemyDecision.IncreaseX = EnemyDecision.IncreaseY = true;
  }
};

struct SightCase {
  const char* name;
  int32_t facing;
  double heroDx, heroDy;  // hero relative to the enemy at (100, 100)
  bool chases;
};

TEST_F(EnemyChoice, ChasesWhatItSeesOrWhatIsNear) {
  const SightCase cases[] = {
      {"DX+DY exactly 270, sees nothing", 0, 170, 100, true},
      {"DX+DY 271, sees nothing", 0, 171, 100, false},
      {"facing down: 300 straight below is out of sight", 1, 0, 300, false},
      {"facing down: 260 above, 20 aside is in sight", 1, 20, -260, true},
      {"facing down: 130 aside is on the sight edge", 1, 130, -200, false},
      {"facing down: 280 straight above is beyond its reach", 1, 0, -280, false},
      {"facing left: 200 left, 120 above is in sight", 3, -200, -120, true},
      {"facing left: 200 right is out of sight", 3, 200, -120, false},
      {"facing up-right: 200 right, 200 below", 6, 200, 200, true},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEnemyDecision();
    WanderByOne();
    EnemyAttacking = false;
    Place(Enemy, 100, 100);
    Enemy->SetFacing(c.facing);
    Place(Hero, 100 + c.heroDx, 100 + c.heroDy);
    ChooseEnemyTarget();
    if (c.chases) {
      // A chase steps 3 toward the hero on each axis at least 19 away.
      EXPECT_EQ(EnemyTargetX, 100 + std::copysign(3, c.heroDx));
      EXPECT_EQ(EnemyTargetY, 100 + std::copysign(3, c.heroDy));
    } else {
      EXPECT_EQ(EnemyTargetX, 101);
      EXPECT_EQ(EnemyTargetY, 101);
    }
    EXPECT_EQ(EnemyDecision.LastX, 100);
  }
}

TEST_F(EnemyChoice, FacingSetsTheSightReachesAndNoFacingKeepsThem) {
  Place(Enemy, 100, 100);
  Place(Hero, 1000, 1000);
  Enemy->SetFacing(3);
  ChooseEnemyTarget();
  EXPECT_EQ(EnemyDecision.SightLeft, 270);
  EXPECT_EQ(EnemyDecision.SightRight, 0);
  EXPECT_EQ(EnemyDecision.SightUp, 130);
  EXPECT_EQ(EnemyDecision.SightDown, 130);

  // A new enemy in the next round has no facing yet: it looks as the old one did.
  Enemy->SetFacing(0);
  WanderByOne();
  Place(Hero, -100, 20);  // 200 left, 80 above
  ChooseEnemyTarget();
  EXPECT_EQ(EnemyDecision.SightLeft, 270);
  EXPECT_EQ(EnemyTargetX, 97);
}

TEST_F(EnemyChoice, ChaseStepsOnFarAxesAndAttacksWhenClose) {
  struct Case {
    const char* name;
    double heroX, heroY;
    double targetX, targetY;  // 555 / 777: the old target kept
    bool attacks;
  };
  const Case cases[] = {
      {"hero below, near on X", 110, 200, 555, 103, false},
      {"hero right, near on Y", 120, 110, 103, 777, true},
      {"DX+DY exactly 38", 120, 118, 103, 777, false},
      {"DX+DY 37", 120, 117, 103, 777, true},
      {"hero up-left", 70, 60, 97, 97, false},
      {"on the hero", 100, 100, 555, 777, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyTargetX = 555;
    EnemyTargetY = 777;
    EnemyAttacking = false;
    EnemyAttackFrame = 5;
    Place(Enemy, 100, 100);
    Place(Hero, c.heroX, c.heroY);
    ChooseEnemyTarget();
    EXPECT_EQ(EnemyTargetX, c.targetX);
    EXPECT_EQ(EnemyTargetY, c.targetY);
    EXPECT_EQ(EnemyAttacking, c.attacks);
    EXPECT_EQ(EnemyAttackFrame, c.attacks ? 0 : 5);
  }
}

TEST_F(EnemyChoice, RunningAttackIsNotRestarted) {
  Place(Enemy, 100, 100);
  Place(Hero, 110, 110);
  EnemyAttacking = true;
  EnemyAttackFrame = 2;
  ChooseEnemyTarget();
  EXPECT_TRUE(EnemyAttacking);
  EXPECT_EQ(EnemyAttackFrame, 2);
}

TEST_F(EnemyChoice, WanderTurnsBackBeyondTheLimitsOnly) {
  struct Case {
    const char* name;
    double x, y;
    bool startIncX, startIncY;
    bool incX, incY;
  };
  const Case cases[] = {
      {"X -501", -501, 100, false, false, true, false},
      {"X -500 is inside", -500, 100, false, false, false, false},
      {"X 1008", 1008, 100, true, true, false, true},
      {"X 1007 is inside", 1007, 100, true, true, true, true},
      {"Y -301", 100, -301, false, false, false, true},
      {"Y -300 is inside", 100, -300, false, false, false, false},
      {"Y 922", 100, 922, true, true, true, false},
      {"Y 921 is inside", 100, 921, true, true, true, true},
      {"corner beyond X and Y", -501, -301, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEnemyDecision();
    EnemyDecision.StepX = 3;
    EnemyDecision.StepY = 3;
    EnemyDecision.IncreaseX = c.startIncX;
    EnemyDecision.IncreaseY = c.startIncY;
    Place(Enemy, c.x, c.y);
    Place(Hero, 5000, 5000);
    constexpr uint32_t kSeed = 0x9E3779B9u;
    // The draws the turn should make: StepY on an X limit, StepX on a Y limit.
    SetRandomSeed(kSeed);
    int32_t stepX = 3, stepY = 3;
    if (c.x < -500 || c.x > 1007) stepY = RandomBelow(5);
    if (c.y < -300 || c.y > 921) stepX = RandomBelow(5);
    const uint32_t seedAfter = RandomSeed();
    SetRandomSeed(kSeed);

    ChooseEnemyTarget();
    EXPECT_EQ(RandomSeed(), seedAfter);
    EXPECT_EQ(EnemyDecision.IncreaseX, c.incX);
    EXPECT_EQ(EnemyDecision.IncreaseY, c.incY);
    EXPECT_EQ(EnemyDecision.StepX, stepX);
    EXPECT_EQ(EnemyDecision.StepY, stepY);
    EXPECT_EQ(EnemyTargetX, c.incX ? c.x + stepX : c.x - stepX);
    EXPECT_EQ(EnemyTargetY, c.incY ? c.y + stepY : c.y - stepY);
  }
}

TEST_F(EnemyChoice, StuckEnemyInvertsXThenYAndDrawsShortSteps) {
  Place(Enemy, 100, 100);
  Place(Hero, 5000, 5000);
  SetRandomSeed(424242);

  // The first turn of a new thread is never taken as stuck: no draws.
  ChooseEnemyTarget();
  EXPECT_EQ(RandomSeed(), 424242u);
  EXPECT_EQ(EnemyDecision.LastX, 100);
  const bool incX = EnemyDecision.IncreaseX, incY = EnemyDecision.IncreaseY;

  // The enemy did not move: X and then Y turn around, one per stuck turn.
  const bool expectIncX[] = {!incX, !incX, incX, incX};
  const bool expectIncY[] = {incY, !incY, !incY, incY};
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    const uint32_t seed = RandomSeed();
    const int32_t stepX = RandomBelow(3);
    const int32_t stepY = RandomBelow(3);
    SetRandomSeed(seed);
    ChooseEnemyTarget();
    EXPECT_EQ(EnemyDecision.IncreaseX, expectIncX[turn]);
    EXPECT_EQ(EnemyDecision.IncreaseY, expectIncY[turn]);
    EXPECT_EQ(EnemyDecision.FlipXNext, turn % 2 == 1);
    EXPECT_EQ(EnemyDecision.StepX, stepX);
    EXPECT_EQ(EnemyDecision.StepY, stepY);
    EXPECT_GE(stepX, 0);
    EXPECT_LE(stepX, 2);
  }

  // Moving on Y alone still counts as stuck: only X is compared.
  Enemy->Y = 150;
  const bool flip = EnemyDecision.FlipXNext;
  ChooseEnemyTarget();
  EXPECT_NE(EnemyDecision.FlipXNext, flip);
  // Once X changes, the wander goes on undisturbed.
  Enemy->X = 101;
  const uint32_t seed = RandomSeed();
  ChooseEnemyTarget();
  EXPECT_EQ(RandomSeed(), seed);
}

TEST_F(EnemyChoice, FirstTurnAfterStartWandersFromTheStartPoint) {
  Place(Hero, 168, 331);
  Place(Enemy, 660, 30);
  RunEnemyTurn();
  // Down and to the left, 3 on each axis, and no draws on the way.
  EXPECT_EQ(RandomSeed(), 0u);
  EXPECT_EQ(Enemy->X, 657);
  EXPECT_EQ(Enemy->Y, 33);
  EXPECT_EQ(Enemy->Facing(), 2);
  EXPECT_EQ(Enemy->FramePos, 17);  // EnemyStepPhase false
  EXPECT_EQ(Enemy->Z(), 33);
}

TEST_F(EnemyChoice, TurnWithoutUnitsDoesNothing) {
  TUnitEnemy* enemy = Enemy;
  Place(enemy, 10, 10);
  Hero = nullptr;
  RunEnemyTurn();
  EXPECT_EQ(enemy->X, 10);
  EXPECT_EQ(EnemyTick, 0);
}

}  // namespace
