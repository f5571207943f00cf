#pragma once
// A form without a window (blank pictures of the right size), the game
// state at its start values, and a hero and an enemy made by hand.
#include <gtest/gtest.h>

#include <memory>

#include "shell/main_form.h"
#include "units/ai_thread.h"
#include "units/enemy_turn.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/random.h"

class EnemyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetRandomSeed(0);
    ResetEnemyDecision();
    form_ = std::make_unique<TForm1>(FormServices{});
    Form1 = form_.get();
    Hero = new TUnitHero(&Form1->DXSpriteEngine1);
    Hero->Image = Form1->DXImageList1.Find("unit0");
    Hero->Life = 15;
    Enemy = new TUnitEnemy(&Form1->DXSpriteEngine1);
    Enemy->Image = Form1->DXImageList1.Find("unitbl");
    Enemy->Life = 15;
  }
  void TearDown() override {
    form_.reset();  // stops the AI thread before the sprites go
    ResetGameState();
    ResetEnemyDecision();
  }

  static void Place(TUnit* unit, double x, double y) {
    unit->X = x;
    unit->Y = y;
  }

  std::unique_ptr<TForm1> form_;
};
