#include "4_units/start_round.h"

#include "5_shell/main_form.h"
#include "4_units/unit.h"
#include "2_world/game_state.h"

void StartRound() {
  TSpriteEngine& engine = Form1->DXSpriteEngine1;

  Hero = new TUnitHero(&engine);
  Hero->Image = Form1->DXImageList1.Find("unit0");  // unarmed
  Hero->X = 168.0;
  Hero->Y = 331.0;
  Hero->SetZ(2);

  Enemy = new TUnitEnemy(&engine);
  Enemy->Image = Form1->DXImageList1.Find("unitbl");
  Enemy->X = 660.0;
  Enemy->Y = 30.0;
  Enemy->SetZ(2);

  Hero->Life = 15;
  Enemy->Life = 15;

  // Puts the hero's start point at screen point (320, 241).
  engine.X = 152.0;
  engine.Y = -90.0;
}
