#pragma once
// The whole state of a running game: plain module-level variables, read and
// written on the main thread only. Sprite references point into the sprite
// engine, which owns every sprite.
#include <cstdint>

class TUnitHero;
class TUnitEnemy;
class tMap;
class tAI;
class tsound;

constexpr int kObstacleCapacity = 40;

extern TUnitHero* Hero;
extern TUnitEnemy* Enemy;
extern tMap* Castle;
extern tMap* Flag;
extern tMap* Weapon;
extern tMap* Compass;
extern tMap* Obstacles[kObstacleCapacity];
extern int32_t ObstacleCount;

extern int32_t HeroFrags;
extern int32_t EnemyFrags;
extern tAI* AIThread;
extern tsound* SoundThread;

extern bool MoveBackground;
extern bool HeroStepPhase;
extern int32_t HeroTick;
extern bool HeroAttacking;
extern int32_t HeroAttackFrame;
extern bool EnemyStepPhase;
extern int32_t EnemyTick;
extern bool EnemyAttacking;
extern int32_t EnemyAttackFrame;
extern double EnemyTargetX;
extern double EnemyTargetY;

// Everything back to its process-start value (zero, false, empty). The
// sprites themselves belong to the sprite engine and are not touched.
void ResetGameState();
