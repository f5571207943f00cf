/*
 * Checks what StartRound changes and what it leaves alone: it must place a new hero and enemy at
 * fixed points and reset the view, while frag counts, attack state and scenery pointers keep their
 * values. The last test follows a killed pair, which stays in the engine beside its successors
 * until RemoveDead runs.
 */
#include <gtest/gtest.h>

#include "4_units/start_round.h"
#include "4_units/unit.h"
#include "tests/units_game_fixture.h"

namespace {

class StartRoundTest : public GameFixture {};

TEST_F(StartRoundTest, PutsFreshPairAtStartPointsAndResetsTheView) {
  // Values unlike the expected 152 and -90, so a view that was not reset fails below.
  Engine().X = -1234.5;
  Engine().Y = 77;
  StartRound(Parts());
  ASSERT_NE(Hero, nullptr);
  ASSERT_NE(Enemy, nullptr);
  EXPECT_EQ(Hero->Image, Picture("unit0"));
  EXPECT_EQ(Hero->X, 168.0);
  EXPECT_EQ(Hero->Y, 331.0);
  EXPECT_EQ(Hero->Z(), 2);
  EXPECT_EQ(Hero->Life, 15);
  EXPECT_EQ(Enemy->Image, Picture("unitbl"));
  EXPECT_EQ(Enemy->X, 660.0);
  EXPECT_EQ(Enemy->Y, 30.0);
  EXPECT_EQ(Enemy->Z(), 2);
  EXPECT_EQ(Enemy->Life, 15);
  EXPECT_EQ(Engine().X, 152.0);
  EXPECT_EQ(Engine().Y, -90.0);
  // Hero start point on screen.
  EXPECT_EQ(Engine().X + Hero->X, 320);
  EXPECT_EQ(Engine().Y + Hero->Y, 241);
  for (TUnit* u : {static_cast<TUnit*>(Hero), static_cast<TUnit*>(Enemy)}) {
    EXPECT_EQ(u->Facing(), 0);
    EXPECT_EQ(u->FramePos, 0);
    EXPECT_EQ(u->FrameSpeed, 0);
    EXPECT_EQ(u->FrameStart, 0);
    EXPECT_FALSE(u->LoopFrames);
  }
}

TEST_F(StartRoundTest, TouchesNothingBeyondItsList) {
  // Markers go in before the call, so a zeroed counter or a cleared flag would show afterwards.
  HeroFrags = 3;
  EnemyFrags = 4;
  HeroAttacking = true;
  HeroAttackFrame = 2;
  HeroTick = 11;
  HeroStepPhase = true;
  EnemyAttacking = true;
  EnemyAttackFrame = 1;
  EnemyTick = 5;
  EnemyStepPhase = true;
  EnemyTargetX = 1.5;
  EnemyTargetY = 2.5;
  MoveBackground = false;
  auto* weapon = new tMap(&Engine());
  weapon->X = 12;
  weapon->FrameStart = 1;
  // One sprite serves all four pointers and the obstacle slot; the test only needs to see that
  // they still point to it.
  Weapon = Castle = Compass = Flag = weapon;
  ObstacleCount = 1;
  Obstacles[0] = weapon;

  StartRound(Parts());

  EXPECT_EQ(HeroFrags, 3);
  EXPECT_EQ(EnemyFrags, 4);
  EXPECT_TRUE(HeroAttacking);
  EXPECT_EQ(HeroAttackFrame, 2);
  EXPECT_EQ(HeroTick, 11);
  EXPECT_TRUE(HeroStepPhase);
  EXPECT_TRUE(EnemyAttacking);
  EXPECT_EQ(EnemyAttackFrame, 1);
  EXPECT_EQ(EnemyTick, 5);
  EXPECT_TRUE(EnemyStepPhase);
  EXPECT_EQ(EnemyTargetX, 1.5);
  EXPECT_EQ(EnemyTargetY, 2.5);
  EXPECT_FALSE(MoveBackground);
  EXPECT_EQ(Weapon, weapon);
  EXPECT_EQ(Castle, weapon);
  EXPECT_EQ(Compass, weapon);
  EXPECT_EQ(Flag, weapon);
  EXPECT_EQ(weapon->X, 12);
  EXPECT_EQ(weapon->FrameStart, 1);
  EXPECT_EQ(ObstacleCount, 1);
  EXPECT_EQ(Obstacles[0], weapon);
}

TEST_F(StartRoundTest, KilledPairStaysValidUntilRemoveDead) {
  StartRound(Parts());
  TUnitHero* oldHero = Hero;
  TUnitEnemy* oldEnemy = Enemy;
  // Differs from the start X of 168, so reading 5 later proves it is the old object.
  oldHero->X = 5;
  // The callers' order: kill enemy, kill hero, new round, count the frag.
  Enemy->Kill();
  Hero->Kill();
  StartRound(Parts());
  ++HeroFrags;

  EXPECT_NE(Hero, oldHero);
  EXPECT_NE(Enemy, oldEnemy);
  // Two killed sprites still counted plus the new pair; RemoveDead brings this down to 2.
  EXPECT_EQ(Engine().SpriteCount(), 4);
  EXPECT_TRUE(oldHero->Killed());
  EXPECT_EQ(oldHero->X, 5);  // still readable
  EXPECT_EQ(Engine().KillQueueSize(), 2u);

  // Frees the old pair, so oldHero and oldEnemy must not be read from here on.
  Engine().RemoveDead();
  EXPECT_EQ(Engine().SpriteCount(), 2);
  EXPECT_FALSE(Hero->Killed());
  EXPECT_EQ(Hero->X, 168);
  EXPECT_EQ(HeroFrags, 1);
}

}  // namespace
