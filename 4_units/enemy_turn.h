#pragma once
// One enemy turn: decide where the enemy goes next (wander, chase, start an
// attack), then turn, animate, fight and move it. Runs on the main thread
// only, handed over by the AI thread, so nothing here needs a lock.
#include <cstdint>

class TUnitEnemy;

// What the enemy remembers between turns. It belongs to the AI thread's
// loop, but only the turn reads and writes it; it carries over from round
// to round and nothing resets it.
struct EnemyDecisionState {
  // Reach of the sight box toward smaller X, larger X, smaller Y, larger Y.
  // All 0 until the enemy first faces somewhere: a standing enemy sees nothing.
  int32_t SightLeft = 0, SightRight = 0, SightUp = 0, SightDown = 0;
  // Wander distance per turn on each axis.
  int32_t StepX = 3, StepY = 3;
  // Wander direction (true: toward larger coordinates). A new enemy heads
  // down and to the left, from its start point into the field.
  bool IncreaseX = false, IncreaseY = true;
  // Which direction the next stuck turn inverts: X when true, else Y.
  bool FlipXNext = true;
  // The enemy's X as the previous turn read it; "no turn yet" compares
  // unequal to every position, so the first turn is never taken as stuck.
  double LastX;

  EnemyDecisionState();
};

extern EnemyDecisionState EnemyDecision;

// Back to the start values (a new AI thread, tests).
void ResetEnemyDecision();

// Sets EnemyTargetX/Y, may start an attack, updates EnemyDecision. Needs
// both Hero and Enemy.
void ChooseEnemyTarget();

// The enemy's step: turn and walking frame by the target, the running
// attack with its hit on the hero (and the round's end), the counters, the
// move to the target, the obstacles and the draw order.
void EnemyStep(TUnitEnemy& unit);

// One whole turn on the current units: ChooseEnemyTarget, then EnemyStep on
// Enemy. Does nothing while either unit is missing.
void RunEnemyTurn();
