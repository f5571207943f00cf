#pragma once
// Builds the play field: ground, castle, flag, weapon, compass and walls.
void BuildWorld();
