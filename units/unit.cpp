#include "units/unit.h"

// Placeholder until the units land.
void TUnit::DoStep(int32_t stepCount) { TImageSprite::DoStep(stepCount); }
void TUnit::ResolveObstacle(tMap&, double, double) {}
void TUnitHero::DoStep(int32_t stepCount) { TUnit::DoStep(stepCount); }
