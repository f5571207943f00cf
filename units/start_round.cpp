#include "units/start_round.h"

// Placeholder until the units land.
void StartRound() {}
