/*
 * Defines the variables a running game shares, and one function that puts them back to the values
 * they start with here.
 */
#include "2_world/game_state.h"

TUnitHero* Hero = nullptr;
TUnitEnemy* Enemy = nullptr;
tMap* Castle = nullptr;
tMap* Flag = nullptr;
tMap* Weapon = nullptr;
tMap* Compass = nullptr;
tMap* Obstacles[kObstacleCapacity] = {};
int32_t ObstacleCount = 0;

int32_t HeroFrags = 0;
int32_t EnemyFrags = 0;
tAI* AIThread = nullptr;
tsound* SoundThread = nullptr;

bool MoveBackground = false;
bool HeroStepPhase = false;
int32_t HeroTick = 0;
bool HeroAttacking = false;
int32_t HeroAttackFrame = 0;
bool EnemyStepPhase = false;
int32_t EnemyTick = 0;
bool EnemyAttacking = false;
int32_t EnemyAttackFrame = 0;
double EnemyTargetX = 0.0;
double EnemyTargetY = 0.0;

// A variable added above needs its line here too, or its old value survives the reset.
void ResetGameState() {
  Hero = nullptr;
  Enemy = nullptr;
  Castle = Flag = Weapon = Compass = nullptr;
  for (auto& o : Obstacles) o = nullptr;
  ObstacleCount = 0;
  HeroFrags = EnemyFrags = 0;
  // Only the pointer is dropped: a thread object behind it is neither stopped nor freed here.
  AIThread = nullptr;
  SoundThread = nullptr;
  MoveBackground = HeroStepPhase = HeroAttacking = false;
  HeroTick = HeroAttackFrame = 0;
  EnemyStepPhase = EnemyAttacking = false;
  EnemyTick = EnemyAttackFrame = 0;
  EnemyTargetX = EnemyTargetY = 0.0;
}
