#pragma once
// Builds the play field: ground, castle, flag, weapon, compass and walls.
#include "2_world/world_parts.h"

void BuildWorld(const WorldParts& parts);
