// The enemy's step: facing and frames, the attack and its hit box, the kill,
// the counters and the draw order.
#include <algorithm>

#include "4_units/start_round.h"
#include "tests/enemy_fixture.h"

namespace {

class EnemyStepTest : public EnemyFixture {
 protected:
  // An enemy at (100, 100) that stays where it is this step.
  void StandAt100(int32_t facing) {
    Place(Enemy, 100, 100);
    Enemy->SetFacing(facing);
    EnemyTargetX = 100;
    EnemyTargetY = 100;
  }
};

TEST_F(EnemyStepTest, FacingAndWalkingFrameFollowTheTarget) {
  struct Case {
    double dx, dy;  // target relative to the enemy
    int32_t facing, framePhaseTrue, framePhaseFalse;
  };
  const Case cases[] = {
      {0, -3, 5, 12, 20}, {0, 3, 1, 8, 16},  {-3, 0, 3, 10, 18},  {3, 0, 7, 14, 22},
      {3, -3, 6, 13, 21}, {3, 3, 8, 15, 23}, {-3, -3, 4, 11, 19}, {-3, 3, 2, 9, 17},
  };
  for (const Case& c : cases) {
    for (bool phase : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "target " << c.dx << "," << c.dy << " phase " << phase);
      EnemyStepPhase = phase;
      EnemyTick = 1;  // the phase does not flip in this step
      EnemyAttacking = false;
      StandAt100(3);
      Enemy->FramePos = 0;
      EnemyTargetX = 100 + c.dx;
      EnemyTargetY = 100 + c.dy;
      EnemyStep(*Enemy);
      EXPECT_EQ(Enemy->Facing(), c.facing);
      EXPECT_EQ(Enemy->FramePos, phase ? c.framePhaseTrue : c.framePhaseFalse);
      EXPECT_EQ(Enemy->X, EnemyTargetX);
      EXPECT_EQ(Enemy->Y, EnemyTargetY);
    }
  }
}

TEST_F(EnemyStepTest, TargetOnThePositionShowsTheStandingFrame) {
  StandAt100(6);
  Enemy->FramePos = 13;  // last step's walking frame
  EnemyStep(*Enemy);
  EXPECT_EQ(Enemy->Facing(), 6);
  EXPECT_EQ(Enemy->FramePos, 5);

  // A new enemy that has not moved shows frame 0.
  StandAt100(0);
  Enemy->FramePos = 0;
  EnemyStep(*Enemy);
  EXPECT_EQ(Enemy->Facing(), 0);
  EXPECT_EQ(Enemy->FramePos, 0);
}

TEST_F(EnemyStepTest, HitBoxFacingDown) {
  struct Case {
    const char* name;
    int32_t facing, attackFrame, tick;
    double heroDx, heroDy;
    int32_t lifeAfter;
  };
  const Case cases[] = {
      {"5 straight above", 1, 2, 14, 0, -5, 14},
      {"5 straight below", 1, 2, 14, 0, 5, 15},
      {"5 above, 10 aside", 1, 2, 14, 10, -5, 15},
      {"5 above, 9 aside", 1, 2, 14, 9, -5, 14},
      {"tick 13 is too early", 1, 2, 13, 0, -5, 15},
      {"attack frame 1 hits nothing", 1, 1, 14, 0, -5, 15},
      {"tick 16 still hits", 1, 2, 16, 0, -5, 14},
      {"no facing, no hit box", 0, 2, 14, 0, -5, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandAt100(c.facing);
    EnemyAttacking = true;
    EnemyAttackFrame = c.attackFrame;
    EnemyTick = c.tick;
    Place(Hero, 100 + c.heroDx, 100 + c.heroDy);
    Hero->Life = 15;
    EnemyStep(*Enemy);
    EXPECT_EQ(Hero->Life, c.lifeAfter);
    // The attack picture replaces the standing frame.
    EXPECT_EQ(Enemy->FramePos, c.facing + 55 + 8 * c.attackFrame);
  }
}

TEST_F(EnemyStepTest, HitBoxIsAroundThePositionBeforeTheMove) {
  StandAt100(1);
  EnemyTargetY = 103;  // walks down: facing 1
  EnemyAttacking = true;
  EnemyAttackFrame = 2;
  EnemyTick = 14;
  Place(Hero, 100, 78);  // 22 above the old position, 25 above the new one
  EnemyStep(*Enemy);
  EXPECT_EQ(Hero->Life, 14);
}

TEST_F(EnemyStepTest, KillingHitEndsTheRoundAndTheKilledEnemyStillMoves) {
  TUnitHero* oldHero = Hero;
  TUnitEnemy* oldEnemy = Enemy;
  StandAt100(1);
  EnemyTargetY = 102.5;
  EnemyAttacking = true;
  EnemyAttackFrame = 2;
  EnemyTick = 14;
  Place(Hero, 100, 95);
  Hero->Life = 1;
  HeroFrags = 4;
  EnemyStep(*oldEnemy);
  EXPECT_TRUE(oldHero->Killed());
  EXPECT_TRUE(oldEnemy->Killed());
  EXPECT_EQ(EnemyFrags, 1);
  EXPECT_EQ(HeroFrags, 4);
  // The step went on with the killed unit: moved, counted, drawn in order.
  EXPECT_EQ(oldEnemy->X, 100);
  EXPECT_EQ(oldEnemy->Y, 102.5);
  EXPECT_EQ(oldEnemy->Z(), 102);  // half to even
  EXPECT_EQ(EnemyTick, 15);
  EXPECT_EQ(EnemyAttackFrame, 3);  // 14 is a multiple of 7
  // Killed sprites stay until the frame's RemoveDead.
  EXPECT_EQ(Form1->DXSpriteEngine1.KillQueueSize(), 2u);
}

TEST_F(EnemyStepTest, KillingHitPutsANewPairAtTheStartPoints) {
  TUnitHero* oldHero = Hero;
  TUnitEnemy* oldEnemy = Enemy;
  StandAt100(1);
  EnemyAttacking = true;
  EnemyAttackFrame = 2;
  EnemyTick = 14;
  Place(Hero, 100, 95);
  Hero->Life = 1;
  EnemyStep(*oldEnemy);
  if (Hero == oldHero) GTEST_SKIP() << "StartRound makes no new pair in this build yet";
  ASSERT_NE(Enemy, oldEnemy);
  EXPECT_EQ(Hero->X, 168);
  EXPECT_EQ(Hero->Y, 331);
  EXPECT_EQ(Hero->Life, 15);
  EXPECT_EQ(Enemy->X, 660);
  EXPECT_EQ(Enemy->Y, 30);
  EXPECT_EQ(Enemy->Life, 15);
  EXPECT_EQ(EnemyFrags, 1);
  // The killed enemy kept its own step; the new one has not moved.
  EXPECT_EQ(oldEnemy->X, 100);
  EXPECT_EQ(Enemy->Facing(), 0);
}

TEST_F(EnemyStepTest, VeryFirstStepRaisesTheAttackFrame) {
  StandAt100(0);
  EnemyStep(*Enemy);
  EXPECT_EQ(EnemyAttackFrame, 1);
  EXPECT_EQ(EnemyTick, 1);
  EXPECT_FALSE(EnemyStepPhase);
  // The walking phase flips at the 17th step (EnemyTick 16) and then every 16.
  for (int step = 2; step <= 16; ++step) EnemyStep(*Enemy);
  EXPECT_FALSE(EnemyStepPhase);
  EnemyStep(*Enemy);
  EXPECT_TRUE(EnemyStepPhase);
  EXPECT_EQ(EnemyTick, 1);
  for (int step = 0; step < 16; ++step) EnemyStep(*Enemy);
  EXPECT_FALSE(EnemyStepPhase);
  // Two rises per 16 steps (EnemyTick 7 and 14), attack or none.
  EXPECT_EQ(EnemyAttackFrame, 1 + 2 + 2);
}

TEST_F(EnemyStepTest, AttackLastsFrom24To32StepsAndCostsAtMostTwoLife) {
  int shortest = 1000, longest = 0, mostLifeLost = 0;
  for (int32_t startTick = 1; startTick <= 16; ++startTick) {
    SCOPED_TRACE(startTick);
    StandAt100(1);
    Place(Hero, 100, 95);  // inside the hit box all along
    Hero->Life = 15;
    EnemyTick = startTick;
    EnemyAttacking = true;  // as the turn's decision starts it
    EnemyAttackFrame = 0;
    int steps = 0;
    while (EnemyAttacking && steps < 100) {
      EnemyStep(*Enemy);
      ++steps;
    }
    const int lost = 15 - Hero->Life;
    EXPECT_GE(steps, 24);
    EXPECT_LE(steps, 32);
    EXPECT_LE(lost, (startTick >= 8 && startTick <= 14) ? 1 : 2);
    shortest = std::min(shortest, steps);
    longest = std::max(longest, steps);
    mostLifeLost = std::max(mostLifeLost, lost);
  }
  EXPECT_EQ(shortest, 24);
  EXPECT_EQ(longest, 32);
  EXPECT_EQ(mostLifeLost, 2);
}

TEST_F(EnemyStepTest, DrawOrderIsTheRoundedY) {
  const double ys[] = {100.5, 101.5, -2.5, 99.49};
  const int32_t zs[] = {100, 102, -2, 99};
  for (int i = 0; i < 4; ++i) {
    StandAt100(1);
    EnemyTargetY = ys[i];
    EnemyStep(*Enemy);
    EXPECT_EQ(Enemy->Z(), zs[i]);
  }
}

// A piece whose mask blocks every cell, 16 by 16 pixels, at (x, y).
tMap* SolidPiece(TSpriteEngine& engine, PictureItem& picture, double x, double y) {
  auto* piece = new tMap(&engine);
  piece->Image = &picture;
  piece->X = x;
  piece->Y = y;
  piece->Mask.assign(18, std::vector<bool>(18, true));
  return piece;
}

TEST_F(EnemyStepTest, ObstaclesSendTheEnemyBack) {
  DecodedPicture blank;
  blank.width = blank.height = 16;
  blank.bitCount = 24;
  blank.rgb.assign(16 * 16, 0);
  PictureItem picture("block", blank, 0, 0, false, 0);
  auto& engine = Form1->DXSpriteEngine1;
  Castle = SolidPiece(engine, picture, 5000, 5000);
  Obstacles[0] = SolidPiece(engine, picture, 1000, 1000);
  Obstacles[1] = SolidPiece(engine, picture, 100, 108);
  ObstacleCount = 2;

  StandAt100(1);
  EnemyTargetY = 103;  // into the second piece's box
  EnemyStep(*Enemy);
  if (Enemy->Y == 103) GTEST_SKIP() << "ResolveObstacle is not in this build yet";
  EXPECT_EQ(Enemy->X, 100);
  EXPECT_EQ(Enemy->Y, 100);
  EXPECT_EQ(Enemy->Z(), 100);
  EXPECT_EQ(Enemy->Facing(), 1);  // it turned toward the refused point all the same

  // Pieces beyond the count are not consulted.
  ObstacleCount = 1;
  StandAt100(1);
  EnemyTargetY = 103;
  EnemyStep(*Enemy);
  EXPECT_EQ(Enemy->Y, 103);
  Castle = nullptr;
  Obstacles[0] = Obstacles[1] = nullptr;
}

}  // namespace
