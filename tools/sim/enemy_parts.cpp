/*
 * Gives the simulator's driver two plain functions over the enemy code: one runs a turn, the other
 * writes the decision state that turns leave in the global EnemyDecision as a nested JSON object.
 */
#include "tools/sim/game_parts.h"
#include "tools/sim/json_line.h"
#include "units/enemy_turn.h"

void SimRunEnemyTurn() { RunEnemyTurn(); }

void WriteEnemyDecision(JsonLine& line) {
  const EnemyDecisionState& d = EnemyDecision;
  line.BeginObject("Decision");
  line.Int("SightLeft", d.SightLeft);
  line.Int("SightRight", d.SightRight);
  line.Int("SightUp", d.SightUp);
  line.Int("SightDown", d.SightDown);
  line.Int("StepX", d.StepX);
  line.Int("StepY", d.StepY);
  line.Bool("IncreaseX", d.IncreaseX);
  line.Bool("IncreaseY", d.IncreaseY);
  line.Bool("FlipXNext", d.FlipXNext);
  line.Double("LastX", d.LastX);  // null before the first turn
  line.EndObject();
}
