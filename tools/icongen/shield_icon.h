#pragma once
// The game's icon: the hero's shield, blue with a gold rim, and a silver
// sword down its middle, drawn from shapes at any size so every size is
// sharp. Straight (not premultiplied) RGBA, row by row, transparent around.
#include <cstdint>
#include <vector>

std::vector<uint8_t> DrawShieldIcon(int size);
