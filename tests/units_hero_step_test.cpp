#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "1_platform/game_error.h"
#include "1_platform/thread_start.h"
#include "2_world/build_world.h"
#include "3_sound/sound_thread.h"
#include "4_units/compass_turn.h"
#include "4_units/start_round.h"
#include "4_units/unit.h"
#include "tests/units_game_fixture.h"

namespace {

class HeroTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    CreateGame();
  }
  void TearDown() override {
    SetReseedSource(nullptr);
    GameFixture::TearDown();
  }

  void Hold(std::initializer_list<int> states) {
    std::bitset<kInputStateCount> held;
    for (int s : states) held[s] = true;
    Form1->DXInput1.SetStatesForTest(held);
  }
  void Step() { Hero->DoStep(10); }

  // Out on open grass, far from every wall and the weapon.
  void GoToOpenField() {
    Hero->X = 3000;
    Hero->Y = 3000;
    Enemy->X = 5000;
    Enemy->Y = 5000;
  }
  void Arm(const char* picture = "unit2") { Hero->Image = Picture(picture); }
  double ScreenX() { return Engine().X + Hero->X; }
  double ScreenY() { return Engine().Y + Hero->Y; }
};

TEST_F(HeroTest, FirstStepUpFromTheStartPoint) {
  Hold({InputUp});
  Step();
  EXPECT_EQ(Hero->X, 168);
  EXPECT_EQ(Hero->Y, 328);
  EXPECT_EQ(Hero->Facing(), 5);
  EXPECT_EQ(Hero->FramePos, 20);
  EXPECT_EQ(Form1->N3.Caption, "168 328");
}

TEST_F(HeroTest, CaptionAtTheStartOfARound) {
  Hold({});
  Step();
  EXPECT_EQ(Form1->N3.Caption, "168 331");
  EXPECT_EQ(Hero->FramePos, 0);  // a new hero stands facing down
}

TEST_F(HeroTest, WalkingRowsSetMoveFacingAndFrame) {
  struct Case {
    std::initializer_list<int> held;
    double dx, dy;
    int32_t facing;
  } const cases[] = {
      {{InputUp}, 0, -3, 5},
      {{InputDown}, 0, 3, 1},
      {{InputLeft}, -3, 0, 3},
      {{InputRight}, 3, 0, 7},
      {{InputRight, InputUp}, 2, -2, 6},
      {{InputRight, InputDown}, 2, 2, 8},
      {{InputLeft, InputUp}, -2, -2, 4},
      {{InputLeft, InputDown}, -2, 2, 2},
      {{InputUp, InputDown}, 0, 0, 1},
      {{InputLeft, InputRight}, 0, 0, 7},
      {{InputUp, InputDown, InputLeft, InputRight}, 0, 0, 2},
  };
  for (bool phase : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "facing " << c.facing << " phase " << phase);
      GoToOpenField();
      HeroTick = 1;
      HeroStepPhase = phase;
      Hold(c.held);
      Step();
      EXPECT_EQ(Hero->X, 3000 + c.dx);
      EXPECT_EQ(Hero->Y, 3000 + c.dy);
      EXPECT_EQ(Hero->Facing(), c.facing);
      EXPECT_EQ(Hero->FramePos, c.facing + (phase ? 7 : 15));
    }
  }
}

TEST_F(HeroTest, NoDirectionShowsTheStandingFrameOfTheLastFacing) {
  GoToOpenField();
  Hold({InputLeft});
  Step();
  Hold({});
  Step();
  EXPECT_EQ(Hero->Facing(), 3);
  EXPECT_EQ(Hero->FramePos, 2);
  EXPECT_EQ(Hero->X, 2997);
}

TEST_F(HeroTest, WalkingPhaseFlipsEveryEighteenSteps) {
  GoToOpenField();
  Hold({InputDown});
  std::vector<double> frames;
  for (int n = 0; n < 40; ++n) {
    Step();
    frames.push_back(Hero->FramePos);
  }
  // HeroTick runs 0..18 in the first cycle, then 1..18.
  for (int n = 0; n < 19; ++n) EXPECT_EQ(frames[n], 16) << n;
  for (int n = 19; n < 37; ++n) EXPECT_EQ(frames[n], 8) << n;
  EXPECT_EQ(frames[37], 16);
}

TEST_F(HeroTest, UnarmedHeroNeverAttacks) {
  GoToOpenField();
  Enemy->X = 3010;
  Enemy->Y = 3000;
  Hero->SetFacing(7);
  Hold({InputFire});
  for (int n = 0; n < 60; ++n) {
    Step();
    ASSERT_FALSE(HeroAttacking);
    ASSERT_LT(Hero->FramePos, 56);
  }
  EXPECT_EQ(Enemy->Life, 15);
}

// One record per step of an armed hero holding fire next to a tough enemy.
struct StepRecord {
  int32_t tickSeen;  // HeroTick as the attack stages saw it
  int32_t group;     // the attack group shown, -1 when not attacking
  bool started;      // an attack began in this step
  int lifeLost;
};

TEST_F(HeroTest, AttackRhythmGroupsAndHitWindow) {
  GoToOpenField();
  Arm();
  Hero->SetFacing(7);
  Enemy->X = 3010;
  Enemy->Y = 3000;
  Enemy->Life = 100000;
  HeroTick = 1;  // past the very first cycle, which alone counts from 0
  Hold({InputFire});
  std::vector<StepRecord> steps;
  for (int n = 0; n < 400; ++n) {
    StepRecord r{HeroTick, -1, !HeroAttacking, 0};
    const int32_t life = Enemy->Life;
    Step();
    const int frame = static_cast<int>(Hero->FramePos);
    if (frame >= 56) r.group = (frame - 7 - 55) / 8;
    r.lifeLost = life - Enemy->Life;
    steps.push_back(r);
  }
  // Every step attacks: a new attack starts in the step after one ends.
  std::vector<std::vector<StepRecord>> attacks;
  for (const StepRecord& r : steps) {
    ASSERT_GE(r.group, 0);
    if (r.started) attacks.emplace_back();
    attacks.back().push_back(r);
  }
  attacks.pop_back();  // may be cut short
  ASSERT_GE(attacks.size(), 8u);
  for (const auto& attack : attacks) {
    EXPECT_GE(attack.size(), 37u);
    EXPECT_LE(attack.size(), 46u);
    int hits = 0;
    std::vector<int> groupLength(5, 0);
    for (const StepRecord& r : attack) {
      ++groupLength[r.group];
      if (r.lifeLost) {
        EXPECT_EQ(r.group, 2);
        EXPECT_GE(r.tickSeen, 14);
        EXPECT_LE(r.tickSeen, 18);
      }
      hits += r.lifeLost;
    }
    EXPECT_GE(hits, 2);
    EXPECT_LE(hits, 3);
    EXPECT_GE(groupLength[0], 1);
    EXPECT_LE(groupLength[0], 10);
    for (int g = 1; g < 4; ++g) EXPECT_EQ(groupLength[g] + groupLength[g + 1], 18) << g;
    // The last group ends in the step of the fifth advance.
    EXPECT_TRUE(groupLength[4] == 8 || groupLength[4] == 10);
  }
}

TEST_F(HeroTest, FreshEnemyFallsToNoFewerThanFiveAttacks) {
  GoToOpenField();
  Arm();
  Hero->SetFacing(7);
  Enemy->X = 3010;
  Enemy->Y = 3000;
  Hold({InputFire});
  TUnitEnemy* first = Enemy;
  int attacks = 0;
  for (int n = 0; n < 1000 && Enemy == first; ++n) {
    attacks += !HeroAttacking;
    Step();
  }
  EXPECT_EQ(HeroFrags, 1);
  EXPECT_GE(attacks, 5);
}

TEST_F(HeroTest, KillingHitStartsANewRoundAndTheRoutineCarriesOn) {
  Arm();
  Hero->SetFacing(7);
  HeroAttacking = true;
  HeroAttackFrame = 2;
  HeroTick = 14;
  TUnitHero* oldHero = Hero;
  TUnitEnemy* oldEnemy = Enemy;
  oldEnemy->X = 181;  // 10 right of where the hero walks to
  oldEnemy->Y = 331;
  oldEnemy->Life = 1;
  Hold({InputRight});
  oldHero->DoStep(10);

  EXPECT_EQ(oldEnemy->Life, 0);
  EXPECT_TRUE(oldEnemy->Killed());
  EXPECT_TRUE(oldHero->Killed());
  ASSERT_NE(Hero, oldHero);
  ASSERT_NE(Enemy, oldEnemy);
  EXPECT_EQ(HeroFrags, 1);
  EXPECT_EQ(EnemyFrags, 0);
  EXPECT_EQ(Enemy->Life, 15);
  EXPECT_EQ(Hero->Image, Picture("unit0"));
  // Placed by the killed hero, turned toward the new enemy at (660, 30).
  EXPECT_EQ(Compass->X, 471);
  EXPECT_EQ(Compass->Y, 111);
  EXPECT_EQ(Compass->FrameStart, CompassFrame(171, 331, 660, 30, -1));
  EXPECT_NE(Compass->FrameStart, CompassFrame(171, 331, 181, 331, -1));
  // The new round's view, shifted by the killed hero's last move.
  EXPECT_EQ(Engine().X, 149);
  EXPECT_EQ(Engine().Y, -90);
  EXPECT_EQ(Form1->N3.Caption, "171 331");
  EXPECT_TRUE(HeroAttacking);

  Engine().RemoveDead();
  EXPECT_EQ(Engine().SpriteCount(), 19);
}

TEST_F(HeroTest, AttackGoingOnIntoANewRoundLeavesTheUnarmedHeroUndrawn) {
  Arm();
  Hero->SetFacing(7);
  HeroAttacking = true;
  HeroAttackFrame = 2;
  HeroTick = 14;
  Enemy->X = 178;
  Enemy->Y = 331;
  Enemy->Life = 1;
  Hold({});
  Step();
  Engine().RemoveDead();
  ASSERT_EQ(HeroFrags, 1);
  int attackSteps = 0;
  while (HeroAttacking && attackSteps < 100) {
    Step();
    ++attackSteps;
    EXPECT_GE(Hero->FrameDrawn(), Hero->Image->FrameCount());
  }
  EXPECT_FALSE(HeroAttacking);
  EXPECT_GT(attackSteps, 10);
  EXPECT_EQ(Enemy->Life, 15);  // the new enemy is far away
  Step();
  EXPECT_EQ(Hero->FrameDrawn(), 0);
}

TEST_F(HeroTest, RoutineRunsTwiceInTheFrameAfterTheEnemyKillsTheHero) {
  HeroTick = 3;
  Enemy->Kill();
  Hero->Kill();
  StartRound(Parts());
  ++EnemyFrags;
  Hold({});
  Engine().MoveAll(10);
  EXPECT_EQ(HeroTick, 5);
  Engine().RemoveDead();
  EXPECT_EQ(Engine().SpriteCount(), 19);
}

TEST_F(HeroTest, PickUpWithinSixteenPixelsArmsByKindAndMovesTheWeapon) {
  SetReseedSource([] { return 12345u; });
  SetRandomSeed(12345);
  const double x = RandomBelow(1000), y = RandomBelow(1000);
  const int32_t kind = RandomBelow(2);
  struct Case {
    int32_t kind;
    const char* armed;
  } const cases[] = {{0, "unit1"}, {1, "unit2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armed);
    GoToOpenField();
    Hero->Image = Picture("unit0");
    Weapon->X = 3015;
    Weapon->Y = 2985;
    Weapon->FrameStart = c.kind;
    const int32_t weaponZ = Weapon->Z();
    Hold({});
    Step();
    EXPECT_EQ(Hero->Image, Picture(c.armed));
    EXPECT_EQ(Weapon->X, x);
    EXPECT_EQ(Weapon->Y, y);
    EXPECT_EQ(Weapon->FrameStart, kind);
    EXPECT_EQ(Weapon->Z(), weaponZ);
    ASSERT_NE(SoundThread, nullptr);
    delete SoundThread;  // as the form does with the last one
    SoundThread = nullptr;
  }
}

// Out of threads: the pick-up fails as a GameError that the message loop
// shows, and no half-made sound thread is left for shutdown to free again.
TEST_F(HeroTest, PickUpWhoseSoundThreadIsRefusedFailsCleanly) {
  GoToOpenField();
  Weapon->X = 3005;
  Weapon->Y = 3005;
  Hold({});
  SetThreadStartRefused(true);
  std::string failure;
  try {
    Step();
  } catch (const GameError& e) {
    failure = e.what();
  }
  SetThreadStartRefused(false);
  EXPECT_EQ(failure.rfind("Thread creation error: ", 0), 0u) << failure;
  EXPECT_EQ(SoundThread, nullptr);
  EXPECT_EQ(tsound::ObjectCount(), 0u);
  tsound::JoinAll();  // as shutdown does
}

TEST_F(HeroTest, WeaponSixteenPixelsAwayIsNotPickedUp) {
  GoToOpenField();
  const double away[][2] = {{16, 0}, {0, -16}, {15, 16}};
  for (const auto& d : away) {
    Weapon->X = 3000 + d[0];
    Weapon->Y = 3000 + d[1];
    Hold({});
    Step();
    EXPECT_EQ(Hero->Image, Picture("unit0"));
    EXPECT_EQ(Weapon->X, 3000 + d[0]);
    EXPECT_EQ(SoundThread, nullptr);
  }
}

TEST_F(HeroTest, WeaponPickUpRandomPositionIsWholeAndInTheField) {
  GoToOpenField();
  Weapon->X = 3000;
  Weapon->Y = 3000;
  Hold({});
  Step();  // reseeds from the real counter
  EXPECT_EQ(Weapon->X, std::floor(Weapon->X));
  EXPECT_EQ(Weapon->Y, std::floor(Weapon->Y));
  EXPECT_GE(Weapon->X, 0);
  EXPECT_LT(Weapon->X, 1000);
  EXPECT_GE(Weapon->Y, 0);
  EXPECT_LT(Weapon->Y, 1000);
}

TEST_F(HeroTest, ViewFollowsTheHeroByTheOppositeAmount) {
  const std::initializer_list<int> moves[] = {
      {InputUp}, {InputLeft}, {InputRight, InputUp}, {InputLeft, InputDown}, {}, {InputRight}};
  EXPECT_EQ(ScreenX(), 320);
  EXPECT_EQ(ScreenY(), 241);
  for (int n = 0; n < 60; ++n) {
    Hold(moves[n % 6]);
    Step();
    EXPECT_EQ(ScreenX(), 320);
    EXPECT_EQ(ScreenY(), 241);
  }
  EXPECT_NE(Hero->X, 168);  // it did get somewhere
}

TEST_F(HeroTest, FixedViewLetsTheHeroWalkAcrossTheScreen) {
  MoveBackground = false;
  Hold({InputUp});
  for (int n = 0; n < 5; ++n) Step();
  EXPECT_EQ(Engine().X, 152);
  EXPECT_EQ(Engine().Y, -90);
  EXPECT_EQ(ScreenY(), 226);
}

TEST_F(HeroTest, WalkingIntoAWallSendsTheHeroBack) {
  // From the start point straight down into the facewall at (227, 400),
  // whose blocked row lies at Y 449: at 448 its down-right neighbour blocks.
  Hold({InputDown});
  for (int n = 0; n < 60; ++n) Step();
  EXPECT_EQ(Hero->X, 168);
  EXPECT_EQ(Hero->Y, 445);
  EXPECT_EQ(Form1->N3.Caption, "168 445");
  EXPECT_EQ(Hero->Z(), 445);
  EXPECT_EQ(Obstacles[0]->Z(), 448);  // the wall is drawn over the hero
  EXPECT_EQ(ScreenY(), 241);
}

TEST_F(HeroTest, CompassFollowsAndTurnsTowardTheEnemy) {
  Hold({});
  Step();
  EXPECT_EQ(Compass->X, 468);
  EXPECT_EQ(Compass->Y, 111);
  EXPECT_EQ(ScreenX() + 300, Engine().X + Compass->X);
  // From the start point the enemy at (660, 30) lies up-right.
  EXPECT_EQ(Compass->FrameStart, 1);

  Hero->X = Enemy->X;
  Hero->Y = Enemy->Y;
  Step();
  EXPECT_EQ(Compass->FrameStart, 1);  // on the enemy: the needle stays
}

TEST_F(HeroTest, AfterARebuildOnlyTheNewWeaponIsPickedUp) {
  tMap* oldWeapon = Weapon;
  BuildWorld(Parts());
  GoToOpenField();
  oldWeapon->X = 3000;
  oldWeapon->Y = 3000;
  Hold({});
  Step();
  EXPECT_EQ(Hero->Image, Picture("unit0"));
  EXPECT_EQ(oldWeapon->X, 3000);
  EXPECT_EQ(Compass->X, 3300);
}

}  // namespace
