#include "world/build_world.h"

// Placeholder until the world lands.
void BuildWorld() {}
