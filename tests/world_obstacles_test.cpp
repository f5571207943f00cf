/*
 * Checks that AddObstacle turns a kind name and a position into a wall with the right picture,
 * mask and depth, and that ShapeBlocks gives the castle's blocked band cell by cell. No test here
 * calls CreateGame, so obstacles and sprites start at zero and Obstacles[0] is the first wall a
 * test adds. The helpers read a piece's mask, which is indexed column first, then row.
 */
#include <gtest/gtest.h>

#include <string>

#include "2_world/obstacles.h"
#include "4_units/unit.h"
#include "tests/units_game_fixture.h"

namespace {

int BlockedCells(const tMap& piece) {
  int n = 0;
  for (const auto& column : piece.Mask)
    for (bool cell : column) n += cell;
  return n;
}

// Rows blocked in one column of a mask, top to bottom.
std::vector<int> BlockedRows(const tMap& piece, int column) {
  // The column must lie inside the mask, as nothing checks it. Rows come out ascending, so front
  // and back are the edges of the blocked part.
  std::vector<int> rows;
  for (size_t j = 0; j < piece.Mask[column].size(); ++j)
    if (piece.Mask[column][j]) rows.push_back(static_cast<int>(j));
  return rows;
}

class ObstacleTest : public GameFixture {};

TEST_F(ObstacleTest, EachKindGetsItsPictureMaskSizeAndBlockedCells) {
  // The kind asked for and the stored picture name can differ in letter case. Blocked cells are
  // columns times blocked rows: 130 x 1 for facewall, 130 x 2 for the sloped walls, 10 x 114 for
  // side.
  struct Case {
    const char* kind;
    const char* storedName;
    size_t columns, rows;
    int blocked;
  } const cases[] = {
      {"facewall", "faceWall", 130, 130, 130},
      {"Rwall", "Rwall", 130, 130, 260},
      {"Lwall", "LWall", 130, 130, 260},
      {"side", "side", 10, 175, 1140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Walls pile up over the cases, so the old count is the index of the new one.
    const int before = ObstacleCount;
    AddObstacle(Parts(), c.kind, 10, 20);
    ASSERT_EQ(ObstacleCount, before + 1);
    const tMap& piece = *Obstacles[before];
    EXPECT_EQ(piece.Image->Name(), c.storedName);
    EXPECT_EQ(piece.X, 10);
    EXPECT_EQ(piece.Y, 20);
    ASSERT_EQ(piece.Mask.size(), c.columns);
    for (const auto& column : piece.Mask) ASSERT_EQ(column.size(), c.rows);
    EXPECT_EQ(BlockedCells(piece), c.blocked);
    EXPECT_EQ(piece.FrameStart, 0);
    EXPECT_EQ(piece.FrameCount, 0);
  }
}

TEST_F(ObstacleTest, FacewallBlocksRow113AndSideRows61Down) {
  AddObstacle(Parts(), "facewall", 0, 0);
  AddObstacle(Parts(), "side", 0, 0);
  for (int i : {0, 64, 129}) EXPECT_EQ(BlockedRows(*Obstacles[0], i), std::vector<int>{113});
  for (int i = 0; i < 10; ++i) {
    const std::vector<int> rows = BlockedRows(*Obstacles[1], i);
    // 114 distinct rows between 61 and 174 leave no room for a gap.
    ASSERT_EQ(rows.size(), 114u);
    EXPECT_EQ(rows.front(), 61);
    EXPECT_EQ(rows.back(), 174);
  }
}

TEST_F(ObstacleTest, SlopedWallsClimbOneRowEveryThreeColumnsAndMirror) {
  AddObstacle(Parts(), "Rwall", 0, 0);
  AddObstacle(Parts(), "Lwall", 0, 0);
  const tMap& r = *Obstacles[0];
  const tMap& l = *Obstacles[1];
  // The lower blocked row is 113 - (column + 1) / 3 in whole numbers: column 5 gives 111, column
  // 129 gives 70.
  struct Case {
    int column;
    std::vector<int> rows;
  } const rwall[] = {
      {0, {112, 113}}, {1, {112, 113}}, {2, {111, 112}}, {4, {111, 112}},
      {5, {110, 111}}, {128, {69, 70}}, {129, {69, 70}},
  };
  for (const Case& c : rwall) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(BlockedRows(r, c.column), c.rows);
    EXPECT_EQ(BlockedRows(l, 129 - c.column), c.rows);
  }
  for (int i = 0; i < 130; ++i)
    for (int j = 0; j < 130; ++j) ASSERT_EQ(l.Mask[i][j], r.Mask[129 - i][j]) << i << "," << j;
}

TEST_F(ObstacleTest, DrawOrderIsTheDepthLineSixteenAboveTheFootHalvesToEven) {
  // The four side cases fit an offset of 70.5: 328 makes 398.5 and goes down to 398, while 329
  // makes 399.5 and goes up to 400.
  struct Case {
    const char* kind;
    double y;
    int32_t z;
  } const cases[] = {
      {"Rwall", 400, 448}, {"facewall", 65, 113}, {"side", 328, 398},
      {"side", 255, 326},  {"side", 181, 252},    {"side", 329, 400},
  };
  for (const Case& c : cases) {
    AddObstacle(Parts(), c.kind, 0, c.y);
    EXPECT_EQ(Obstacles[ObstacleCount - 1]->Z(), c.z) << c.kind << " at " << c.y;
  }
}

TEST_F(ObstacleTest, OtherKindsIncludingWrongLetterCaseMakeNothing) {
  // "LWall" is a stored picture name, yet not a kind that can be asked for.
  for (const char* kind : {"Facewall", "rwall", "LWall", "Side", "castle", ""}) {
    AddObstacle(Parts(), kind, 0, 0);
    EXPECT_EQ(ObstacleCount, 0) << kind;
  }
  EXPECT_EQ(Engine().SpriteCount(), 0);
}

TEST_F(ObstacleTest, FullObstaclesMakesNoPieceAndKeepsEveryEntry) {
  // Each wall's x is its own index, so an overwritten or moved entry would show below.
  for (int n = 0; n < kObstacleCapacity; ++n) AddObstacle(Parts(), "facewall", n, 0);
  ASSERT_EQ(ObstacleCount, kObstacleCapacity);
  AddObstacle(Parts(), "side", 999, 999);
  EXPECT_EQ(ObstacleCount, kObstacleCapacity);
  EXPECT_EQ(Engine().SpriteCount(), kObstacleCapacity);  // no unblocking wall on screen
  for (int n = 0; n < kObstacleCapacity; ++n) EXPECT_EQ(Obstacles[n]->X, n);
}

TEST(MaskShapeTest, CastleBandOf65RowsAcrossTheWidth) {
  int blocked = 0;
  for (int i = 0; i < 258; ++i)
    for (int j = 0; j < 258; ++j) blocked += ShapeBlocks(MaskShape::Castle, i, j);
  // Rows 181 to 245 are 65 rows, times 258 columns.
  EXPECT_EQ(blocked, 16770);
  EXPECT_FALSE(ShapeBlocks(MaskShape::Castle, 0, 180));
  EXPECT_TRUE(ShapeBlocks(MaskShape::Castle, 0, 181));
  EXPECT_TRUE(ShapeBlocks(MaskShape::Castle, 257, 245));
  EXPECT_FALSE(ShapeBlocks(MaskShape::Castle, 257, 246));
}

}  // namespace
