/*
 * Overwrites the global Hero and Enemy with new units, so any old pair must be killed through
 * those pointers beforehand.
 */
#include "4_units/start_round.h"

#include "2_world/game_state.h"
#include "4_units/unit.h"

void StartRound(const GameParts& parts) {
  TSpriteEngine& engine = parts.engine;

  Hero = new TUnitHero(parts);
  Hero->Image = parts.pictures.Find("unit0");  // unarmed
  Hero->X = 168.0;
  Hero->Y = 331.0;
  Hero->SetZ(2);

  Enemy = new TUnitEnemy(parts);
  Enemy->Image = parts.pictures.Find("unitbl");
  Enemy->X = 660.0;
  Enemy->Y = 30.0;
  Enemy->SetZ(2);

  Hero->Life = 15;
  Enemy->Life = 15;

  // Puts the hero's start point at screen point (320, 241).
  engine.X = 152.0;
  // Screen point minus start point: 320 - 168 = 152 and 241 - 331 = -90.
  engine.Y = -90.0;
}
