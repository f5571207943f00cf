#pragma once
// Wall pieces: the five collision-mask shapes and AddObstacle, which puts a
// wall of a named kind on the field and appends it to Obstacles.
#include <cstdint>
#include <string>

#include "2_world/world_parts.h"

class tMap;

enum class MaskShape { FaceWall, RWall, LWall, Side, Castle };

// Whether cell (i, j) of a mask of this shape is blocked. The rules use
// absolute cell indices; they do not scale with the picture.
bool ShapeBlocks(MaskShape shape, int64_t i, int64_t j);

// Gives the piece a mask of (frame width + 2) columns by (frame height + 2)
// rows of its picture, filled by the shape's rule.
void BuildMask(tMap& piece, MaskShape shape);

// Kinds "facewall", "Rwall", "Lwall" and "side", matched case-sensitively.
// Any other kind, or a full Obstacles, makes no piece at all, so nothing is
// ever on the field that does not block.
void AddObstacle(const WorldParts& parts, const std::string& kind, double X, double Y);
