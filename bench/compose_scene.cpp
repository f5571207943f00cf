#include "bench/compose_scene.h"

#include "1_platform/sdl/png_decoder.h"
#include "2_world/build_world.h"
#include "2_world/game_state.h"
#include "2_world/random.h"

RealGame::RealGame(int rebuilds) {
  ResetGameState();
  SetRandomSeed(0);
  // The hero's step reseeds from the clock; a fixed value gives every run
  // the same weapons in the same places.
  SetReseedSource([] { return 1u; });
  FormServices services;
  services.text = &text_;
  services.decoder = DecodePng;
  services.startAIThread = false;
  form_ = std::make_unique<TForm1>(services);
  form_->FormCreate();
  form_->Show();
  // As with the rebuild key held: each frame steps every sprite, then the
  // world is built once more on top of the earlier ones.
  for (int i = 0; i < rebuilds; ++i) {
    Engine().MoveAll(10);
    Engine().RemoveDead();
    BuildWorld(form_->Parts);
  }
  form_->DXTimer1Timer(10);
}

RealGame::~RealGame() {
  form_.reset();
  SetReseedSource(nullptr);
  ResetGameState();
}
