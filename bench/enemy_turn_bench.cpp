// The cost of one enemy turn on the main thread (decision, step, obstacles):
// it runs between frames and must stay far below a frame's time.
#include <benchmark/benchmark.h>

#include <memory>

#include "5_shell/main_form.h"
#include "4_units/enemy_turn.h"
#include "4_units/start_round.h"
#include "4_units/unit.h"
#include "2_world/build_world.h"
#include "2_world/game_state.h"
#include "2_world/random.h"

static void BM_EnemyTurn(benchmark::State& state) {
  auto form = std::make_unique<TForm1>(FormServices{});
  Form1 = form.get();
  ResetGameState();
  SetRandomSeed(0);
  ResetEnemyDecision();
  StartRound();
  if (!Hero) {
    Hero = new TUnitHero(&Form1->DXSpriteEngine1);
    Enemy = new TUnitEnemy(&Form1->DXSpriteEngine1);
  }
  BuildWorld();
  Hero->X = 168, Hero->Y = 331;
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
