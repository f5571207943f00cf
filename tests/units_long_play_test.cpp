// Long headless games: a bot walks the hero to the weapon and at the enemy,
// enemy turns run between frames, the world is rebuilt now and then. Every
// frame must leave the engine and the game state consistent, and nothing may
// read a sprite that RemoveDead has freed (run this under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>

#include "4_units/enemy_turn.h"
#include "4_units/unit.h"
#include "tests/support/fakes.h"
#include "tests/units_game_fixture.h"

namespace {

constexpr int VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_F12 = 123;

// A small generator of its own, so the bot never disturbs the game's draws.
class BotDice {
 public:
  explicit BotDice(uint32_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<uint32_t>((uint64_t{state_} * n) >> 32);
  }

 private:
  uint32_t state_;
};

class PlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Form1->DXInput1.keyboard = &keys_;
    Form1->DXInput1.focus = &focus_;
    uint32_t reseed = 12345;
    SetReseedSource([reseed]() mutable { return reseed += 7919; });
    // The enemy's turns are run by hand between frames instead of by the
    // pacing thread, so the game is deterministic.
    CreateGame();
    Form1->Show();
  }
  void TearDown() override {
    SetReseedSource(nullptr);
    GameFixture::TearDown();
  }

  // Steers toward the weapon while unarmed, toward the enemy once armed.
  void ChooseKeys(BotDice& dice) {
    keys_.held.clear();
    const bool armed = Hero->Image != Picture("unit0");
    double tx = armed ? Enemy->X : Weapon->X, ty = armed ? Enemy->Y : Weapon->Y;
    if (dice.Below(4) == 0) {  // some wandering, so walls get bumped
      tx = Hero->X + static_cast<double>(dice.Below(200)) - 100;
      ty = Hero->Y + static_cast<double>(dice.Below(200)) - 100;
    }
    if (tx < Hero->X - 2) keys_.held.insert(VK_LEFT);
    if (tx > Hero->X + 2) keys_.held.insert(VK_RIGHT);
    if (ty < Hero->Y - 2) keys_.held.insert(VK_UP);
    if (ty > Hero->Y + 2) keys_.held.insert(VK_DOWN);
    if (armed) keys_.held.insert(VK_SPACE);
    if (dice.Below(3000) == 0) keys_.held.insert(VK_F12);
  }

  void ExpectConsistent() {
    TSpriteEngine& engine = Engine();
    ASSERT_EQ(engine.KillQueueSize(), 0u);
    ASSERT_EQ(static_cast<size_t>(engine.SpriteCount()), engine.Children().size());
    ASSERT_EQ(engine.DrawList().size(), engine.Children().size());
    ASSERT_TRUE(std::is_sorted(engine.DrawList().begin(), engine.DrawList().end(),
                               [](const TSprite* a, const TSprite* b) { return a->Z() < b->Z(); }));
    int heroes = 0, enemies = 0;
    for (TSprite* s : engine.Children()) {
      ASSERT_FALSE(s->Killed());
      if (dynamic_cast<TUnitHero*>(s)) ++heroes;
      if (dynamic_cast<TUnitEnemy*>(s)) ++enemies;
    }
    ASSERT_EQ(heroes, 1);
    ASSERT_EQ(enemies, 1);
    const auto& c = engine.Children();
    ASSERT_NE(std::find(c.begin(), c.end(), Hero), c.end());
    ASSERT_NE(std::find(c.begin(), c.end(), Enemy), c.end());
    ASSERT_GE(Hero->Life, 1);
    ASSERT_LE(Hero->Life, 15);
    ASSERT_GE(Enemy->Life, 1);
    ASSERT_LE(Enemy->Life, 15);
    ASSERT_LE(ObstacleCount, kObstacleCapacity);
  }

  HeldKeys keys_;
  FocusedEvents focus_;
};

TEST_F(PlayTest, LongGamesKeepTheEngineAndTheRoundsConsistent) {
  for (uint32_t game = 1; game <= 3; ++game) {
    BotDice dice(game);
    int32_t lastFrags = HeroFrags + EnemyFrags;
    for (int frame = 0; frame < 12000; ++frame) {
      ChooseKeys(dice);
      Form1->DXTimer1Timer(static_cast<int32_t>(1 + dice.Below(30)));
      ASSERT_NO_FATAL_FAILURE(ExpectConsistent()) << "game " << game << " frame " << frame;
      const int32_t frags = HeroFrags + EnemyFrags;
      ASSERT_GE(frags, lastFrags);
      lastFrags = frags;
      // Between frames, as the pacing thread hands them over: at most one turn.
      if (dice.Below(3) != 0) RunEnemyTurn();
    }
  }
  // The bot does win and lose rounds, so both kill paths were taken.
  EXPECT_GT(HeroFrags, 0);
  EXPECT_GT(EnemyFrags, 0);
}

}  // namespace
