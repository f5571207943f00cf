/*
 * The hero's step passes its count unchanged to TUnit's step.
 */
#include "units/unit.h"

void TUnitHero::DoStep(int32_t stepCount) { TUnit::DoStep(stepCount); }
