#include <gtest/gtest.h>

#include "2_world/obstacles.h"
#include "4_units/unit.h"
#include "tests/units_game_fixture.h"

namespace {

class ResolveObstacleTest : public GameFixture {
 protected:
  tMap& Piece(const char* picture, MaskShape shape, double x, double y, int32_t z) {
    auto* piece = new tMap(&Engine());
    piece->Image = Picture(picture);
    piece->X = x;
    piece->Y = y;
    piece->SetZ(z);
    BuildMask(*piece, shape);
    return *piece;
  }
  TUnit& Unit(double x, double y) {
    auto* unit = new TUnit(&Engine());
    unit->X = x;
    unit->Y = y;
    unit->SetZ(2);
    return *unit;
  }
};

// Facewall at (227, 400), blocked row 113: the unit moves from `from` to `to`.
TEST_F(ResolveObstacleTest, FacewallSendsBackAndLayersByDepth) {
  struct Case {
    double fromX, fromY, toX, toY;
    double endX, endY;
    int32_t unitZ, pieceZ;
  } const cases[] = {
      // Onto the blocked row: sent back, and still behind the wall.
      {200, 446, 200, 449, 200, 446, 446, 448},
      // Below the line: stays, drawn over the wall.
      {200, 457, 200, 460, 200, 460, 460, 459},
      // Right of the centre: column to the left is scanned, line below.
      {260, 427, 260, 430, 260, 430, 430, 448},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toY);
    tMap& wall = Piece("faceWall", MaskShape::FaceWall, 227, 400, 448);
    TUnit& unit = Unit(c.toX, c.toY);
    unit.ResolveObstacle(wall, c.fromX, c.fromY);
    EXPECT_EQ(unit.X, c.endX);
    EXPECT_EQ(unit.Y, c.endY);
    EXPECT_EQ(unit.Z(), c.unitZ);
    EXPECT_EQ(wall.Z(), c.pieceZ);
  }
}

TEST_F(ResolveObstacleTest, DiagonalNeighboursBlockToo) {
  tMap& wall = Piece("faceWall", MaskShape::FaceWall, 227, 400, 448);
  // j = 112: the down-right neighbour lies on row 113.
  TUnit& above = Unit(200, 448);
  above.ResolveObstacle(wall, 200, 445);
  EXPECT_EQ(above.Y, 445);
  // j = 114: the up-left neighbour lies on row 113.
  TUnit& below = Unit(200, 450);
  below.ResolveObstacle(wall, 200, 453);
  EXPECT_EQ(below.Y, 453);
}

TEST_F(ResolveObstacleTest, UnitOnTheBoxEdgeIsOutside) {
  tMap& wall = Piece("faceWall", MaskShape::FaceWall, 227, 400, 500);
  // The last one is on the bottom edge, right where the blocked line would reach.
  const double edges[][2] = {{163, 449}, {291, 449}, {200, 336}, {200, 464}};
  for (const auto& p : edges) {
    TUnit& unit = Unit(p[0], p[1]);
    unit.ResolveObstacle(wall, 0, 0);
    EXPECT_EQ(unit.X, p[0]);
    EXPECT_EQ(unit.Y, p[1]);
    EXPECT_EQ(unit.Z(), 2);
    EXPECT_EQ(wall.Z(), 500);
  }
}

TEST_F(ResolveObstacleTest, UnitAtThePiecesXScansTheColumnToItsLeft) {
  // Only column 63 (left of the centre column 64) has a blocked cell.
  tMap& piece = Piece("faceWall", MaskShape::FaceWall, 227, 400, 0);
  for (auto& column : piece.Mask) column.assign(column.size(), false);
  piece.Mask[63][120] = true;

  TUnit& atCentre = Unit(227, 400);
  atCentre.ResolveObstacle(piece, 227, 400);
  EXPECT_EQ(piece.Z(), 448);  // behind: column 63 scanned

  TUnit& leftOfCentre = Unit(226.6, 400);  // same cell 64, but left: column 66
  leftOfCentre.ResolveObstacle(piece, 226.6, 400);
  EXPECT_EQ(piece.Z(), 399);
}

TEST_F(ResolveObstacleTest, SidePieceTopEdgeAddressesRowZeroWithoutReadingOutside) {
  // 86 above the centre of the 173-high side piece: j = Round(0.5) = 0,
  // so the up-left neighbour is row -1, which counts as open.
  tMap& side = Piece("side", MaskShape::Side, -92, 328, 398);
  TUnit& unit = Unit(-92, 242);
  unit.ResolveObstacle(side, -92, 239);
  EXPECT_EQ(unit.X, -92);
  EXPECT_EQ(unit.Y, 242);
  EXPECT_EQ(unit.Z(), 242);
  EXPECT_EQ(side.Z(), 398);  // the band below is in the scanned column

  // Near the left edge as well: column -1 through the up-left neighbour.
  TUnit& corner = Unit(-95.7, 242);
  corner.ResolveObstacle(side, -95.7, 239);
  EXPECT_EQ(corner.Y, 242);
}

TEST_F(ResolveObstacleTest, ScanColumnBeyondTheBoxIsOpen) {
  struct Case {
    double fromX, toX;
  } const cases[] = {
      {-85, -89},   // sent back 3 beyond the right edge: column 10 = w + 2
      {-99, -95},   // sent back 3 beyond the left edge: column -1
      {-110, -95},  // far beyond: column -12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromX);
    tMap& side = Piece("side", MaskShape::Side, -92, 328, 398);
    TUnit& unit = Unit(c.toX, 400);
    unit.ResolveObstacle(side, c.fromX, 400);
    EXPECT_EQ(unit.X, c.fromX);  // the band blocked the move
    EXPECT_EQ(unit.Z(), 400);
    EXPECT_EQ(side.Z(), 399);  // nothing found: the piece goes under the unit
  }
}

TEST_F(ResolveObstacleTest, CastleTakesItsDepthFormulaWhenAUnitIsBehind) {
  tMap& castle = Piece("castle", MaskShape::Castle, 170, 185, 275);
  TUnit& unit = Unit(170, 100);
  unit.ResolveObstacle(castle, 170, 97);
  EXPECT_EQ(castle.Z(), 297);
  EXPECT_EQ(unit.Z(), 100);
}

}  // namespace
