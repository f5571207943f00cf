#pragma once
// A form without a window (blank pictures of the right size), the game
// state at its start values, and a hero and an enemy made by hand.
#include <gtest/gtest.h>

#include <memory>

#include "2_world/game_state.h"
#include "2_world/random.h"
#include "4_units/ai_thread.h"
#include "4_units/enemy_turn.h"
#include "4_units/unit.h"
#include "5_shell/main_form.h"

class EnemyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetRandomSeed(0);
    ResetEnemyDecision();
    form_ = std::make_unique<TForm1>(FormServices{});
    Form1 = form_.get();
    Hero = new TUnitHero(form_->Parts);
    Hero->Image = Form1->DXImageList1.Find("unit0");
    Hero->Life = 15;
    Enemy = new TUnitEnemy(form_->Parts);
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
