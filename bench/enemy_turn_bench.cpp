// The cost of one enemy turn on the main thread (decision, step, obstacles):
// it runs between frames and must stay far below a frame's time.
#include <benchmark/benchmark.h>

#include <memory>

#include "2_world/game_state.h"
#include "2_world/random.h"
#include "4_units/enemy_turn.h"
#include "4_units/unit.h"
#include "5_shell/main_form.h"

static void BM_EnemyTurn(benchmark::State& state) {
  ResetGameState();
  SetRandomSeed(0);
  ResetEnemyDecision();
  // The game as it starts; the bench runs the enemy's turns itself.
  FormServices services;
  services.startAIThread = false;
  services.loadSounds = false;
  auto form = std::make_unique<TForm1>(services);
  form->FormCreate();
  for (auto _ : state) {
    // Keep the hero far away and alive so every turn wanders the field.
    Hero->Life = 15;
    RunEnemyTurn();
    benchmark::DoNotOptimize(Enemy->X);
  }
  form.reset();
  ResetGameState();
}
BENCHMARK(BM_EnemyTurn);
