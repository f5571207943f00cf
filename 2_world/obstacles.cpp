#include "2_world/obstacles.h"

#include <optional>

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"
#include "2_world/game_state.h"
#include "2_world/map_piece.h"

namespace {
// The sloped walls climb one row every three columns.
int64_t Climb(int64_t i) { return Round(static_cast<double>(i) / 3); }

bool BlocksAtClimb(MaskShape shape, int64_t climb, int64_t j) {
  switch (shape) {
    case MaskShape::FaceWall:
      return j == 113;
    case MaskShape::RWall:
      return j + climb == 112 || j + climb == 113;
    case MaskShape::LWall:
      return j - climb == 69 || j - climb == 70;
    case MaskShape::Side:
      return j >= 61;
    case MaskShape::Castle:
      return 181 <= j && j <= 245;
  }
  return false;
}
}  // namespace

bool ShapeBlocks(MaskShape shape, int64_t i, int64_t j) {
  return BlocksAtClimb(shape, Climb(i), j);
}

void BuildMask(tMap& piece, MaskShape shape) {
  const int w = piece.Image ? piece.Image->FrameWidth() : 0;
  const int h = piece.Image ? piece.Image->FrameHeight() : 0;
  piece.Mask.assign(static_cast<size_t>(w) + 2, std::vector<bool>(static_cast<size_t>(h) + 2));
  // A column's climb once, not once a cell: the world is built at the start.
  for (int i = 0; i < w + 2; ++i) {
    const int64_t climb = Climb(i);
    std::vector<bool>& column = piece.Mask[static_cast<size_t>(i)];
    for (int j = 0; j < h + 2; ++j) column[static_cast<size_t>(j)] = BlocksAtClimb(shape, climb, j);
  }
}

namespace {

std::optional<MaskShape> ShapeOfKind(const std::string& kind) {
  if (kind == "facewall") return MaskShape::FaceWall;
  if (kind == "Rwall") return MaskShape::RWall;
  if (kind == "Lwall") return MaskShape::LWall;
  if (kind == "side") return MaskShape::Side;
  return std::nullopt;
}

}  // namespace

void AddObstacle(const WorldParts& parts, const std::string& kind, double X, double Y) {
  const std::optional<MaskShape> shape = ShapeOfKind(kind);
  if (!shape) return;
  if (ObstacleCount < 0 || ObstacleCount >= kObstacleCapacity) return;

  // Look the picture up first: a missing picture fails before any piece exists.
  PictureItem* picture = parts.pictures.Find(kind);
  auto* piece = new tMap(&parts.engine);
  piece->Image = picture;
  piece->X = X;
  piece->Y = Y;
  // The wall's depth line lies 16 pixels above the foot of its picture.
  piece->SetZ(ClampToInt32(Round(picture->FrameHeight() / 2.0 + Y - 16)));
  BuildMask(*piece, *shape);
  Obstacles[ObstacleCount] = piece;
  ++ObstacleCount;
}
