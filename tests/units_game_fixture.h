#pragma once
// A headless Form1 with blank pictures of the real geometry, fresh game
// state and the fixed start seed, for tests of the game's rules.
#include <gtest/gtest.h>

#include <memory>

#include "5_shell/main_form.h"
#include "2_world/game_state.h"
#include "2_world/random.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetRandomSeed(0);
    form_ = std::make_unique<TForm1>(FormServices{});
    Form1 = form_.get();
  }
  void TearDown() override {
    form_.reset();
    Form1 = nullptr;
    ResetGameState();
  }
  TSpriteEngine& Engine() { return Form1->DXSpriteEngine1; }
  PictureItem* Picture(const char* name) { return Form1->DXImageList1.Find(name); }

 private:
  std::unique_ptr<TForm1> form_;
};
