#pragma once
// A headless Form1 with blank pictures of the real geometry, fresh game
// state and the fixed start seed, for tests of the game's rules. The game
// itself starts through the form's own FormCreate (CreateGame).
#include <gtest/gtest.h>

#include <memory>

#include "2_world/game_state.h"
#include "2_world/random.h"
#include "5_shell/main_form.h"

// A form whose game the test drives: no AI thread (the test runs the
// enemy's turns itself) and no sound file read.
inline FormServices DrivenGameServices(FormServices services = {}) {
  services.startAIThread = false;
  services.loadSounds = false;
  return services;
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetRandomSeed(0);
    form_ = std::make_unique<TForm1>(DrivenGameServices());
    Form1 = form_.get();
  }
  // The first round and the field, as a player's game starts.
  void CreateGame() { form_->FormCreate(); }
  void TearDown() override {
    form_.reset();
    Form1 = nullptr;
    ResetGameState();
  }
  TSpriteEngine& Engine() { return Form1->DXSpriteEngine1; }
  PictureItem* Picture(const char* name) { return Form1->DXImageList1.Find(name); }
  const GameParts& Parts() { return form_->Parts; }

 private:
  std::unique_ptr<TForm1> form_;
};
