#include "2_world/build_world.h"

#include "1_platform/rounding.h"
#include "2_world/game_state.h"
#include "2_world/map_piece.h"
#include "2_world/obstacles.h"
#include "2_world/random.h"

namespace {

struct WallPlacement {
  const char* kind;
  double x, y;
};

// The yard around the castle, in the order the walls are put up.
constexpr WallPlacement kWalls[] = {
    {"facewall", 227, 400}, {"facewall", 100, 400}, {"Rwall", 354, 400},   {"Lwall", -27, 400},
    {"side", -92, 328},     {"side", -92, 255},     {"side", -92, 181},    {"Rwall", 480, 353},
    {"Rwall", -27, 111},    {"facewall", 99, 65},   {"facewall", 226, 65}, {"Lwall", 353, 111},
};

tMap* NewPiece(const WorldParts& parts, const char* picture, double x, double y, int32_t z) {
  auto* piece = new tMap(&parts.engine);
  piece->Image = parts.pictures.Find(picture);
  piece->X = x;
  piece->Y = y;
  piece->SetZ(z);
  return piece;
}

}  // namespace

void BuildWorld(const WorldParts& parts) {
  TSpriteEngine& engine = parts.engine;

  auto* ground = new TBackgroundSprite(&engine);
  ground->ResizeMap(3, 3);
  ground->Image = parts.pictures.Find("bg");
  ground->SetZ(-32658);  // under everything else
  ground->Tiled = true;

  Castle = NewPiece(parts, "castle", 170, 185, 275);
  BuildMask(*Castle, MaskShape::Castle);

  Flag = NewPiece(parts, "flag", 125, 40, 350);
  Flag->FrameCount = 4;
  Flag->LoopFrames = true;
  Flag->FrameSpeed = 0.01;  // one frame per 100 ms

  Weapon = new tMap(&engine);
  Weapon->Image = parts.pictures.Find("weapon");
  Weapon->X = RandomBelow(1000);  // X is drawn first
  Weapon->Y = RandomBelow(1000);
  Weapon->SetZ(ClampToInt32(Round(Weapon->Y) + 100));
  Weapon->FrameStart = 1;  // the hammer

  // Placed from the view offset of this moment: the top-right of the screen.
  Compass = NewPiece(parts, "compas", engine.X + 610, engine.Y + 10, 1000);
  Compass->FrameStart = 1;

  for (const WallPlacement& wall : kWalls) AddObstacle(parts, wall.kind, wall.x, wall.y);
}
