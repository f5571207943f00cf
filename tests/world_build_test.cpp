/*
 * Checks what BuildWorld leaves behind: five pieces (ground, castle, flag, weapon, compass) and
 * then twelve walls, added to the engine's sprites and reached through globals such as Castle,
 * Weapon and Obstacles. CreateGame comes first where a test needs the two units, which take
 * sprites 0 and 1 and so shift the later indices by two. A further BuildWorld appends to the same
 * obstacle list instead of starting it afresh, until the list is full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "2_world/build_world.h"
#include "4_units/unit.h"
#include "tests/units_game_fixture.h"

namespace {

class BuildWorldTest : public GameFixture {};

TEST_F(BuildWorldTest, StartHasNineteenSpritesAndTwelveWallsInCallOrder) {
  CreateGame();
  // Two units, five pieces and twelve walls make 19.
  EXPECT_EQ(Engine().SpriteCount(), 19);
  EXPECT_EQ(HeroFrags, 0);
  EXPECT_EQ(EnemyFrags, 0);
  ASSERT_EQ(ObstacleCount, 12);
  // Compared by index, so the order of the rows matters. Depth is y + 48 for the face, left and
  // right walls; a side piece adds 70 or 71, since its half is rounded to even: 328 gives 398, but
  // 255 gives 326.
  struct Wall {
    const char* picture;
    double x, y;
    int32_t z;
  } const walls[] = {
      {"faceWall", 227, 400, 448}, {"faceWall", 100, 400, 448}, {"Rwall", 354, 400, 448},
      {"LWall", -27, 400, 448},    {"side", -92, 328, 398},     {"side", -92, 255, 326},
      {"side", -92, 181, 252},     {"Rwall", 480, 353, 401},    {"Rwall", -27, 111, 159},
      {"faceWall", 99, 65, 113},   {"faceWall", 226, 65, 113},  {"LWall", 353, 111, 159},
  };
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Obstacles[n]->Image->Name(), walls[n].picture);
    EXPECT_EQ(Obstacles[n]->X, walls[n].x);
    EXPECT_EQ(Obstacles[n]->Y, walls[n].y);
    EXPECT_EQ(Obstacles[n]->Z(), walls[n].z);
    EXPECT_FALSE(Obstacles[n]->Mask.empty());
  }
}

TEST_F(BuildWorldTest, PiecesCarryTheirSettings) {
  CreateGame();
  // Creation order after the two units: ground, castle, flag, weapon, compass.
  const auto& sprites = Engine().Children();
  // The cast gives null when another kind of sprite sits at index 2, and the assertion then ends
  // the test before ground is used.
  auto* ground = dynamic_cast<TBackgroundSprite*>(sprites[2]);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Image, Picture("bg"));
  EXPECT_EQ(ground->Z(), -32658);
  EXPECT_TRUE(ground->Tiled);
  EXPECT_EQ(ground->MapCols(), 3);
  EXPECT_EQ(ground->MapRows(), 3);
  EXPECT_EQ(ground->X, 0);
  EXPECT_EQ(ground->Y, 0);
  EXPECT_EQ(Engine().DrawList().front(), ground);

  EXPECT_EQ(sprites[3], Castle);
  EXPECT_EQ(Castle->Image, Picture("castle"));
  EXPECT_EQ(Castle->X, 170);
  EXPECT_EQ(Castle->Y, 185);
  EXPECT_EQ(Castle->Z(), 275);
  ASSERT_EQ(Castle->Mask.size(), 258u);
  // Masks are indexed column first, then row: the castle's blocked band starts at row 181, so row
  // 180 is still open.
  EXPECT_TRUE(Castle->Mask[0][181]);
  EXPECT_FALSE(Castle->Mask[0][180]);

  EXPECT_EQ(sprites[4], Flag);
  EXPECT_EQ(Flag->Image, Picture("flag"));
  EXPECT_EQ(Flag->X, 125);
  EXPECT_EQ(Flag->Y, 40);
  EXPECT_EQ(Flag->Z(), 350);
  EXPECT_EQ(Flag->FrameCount, 4);
  EXPECT_TRUE(Flag->LoopFrames);
  EXPECT_EQ(Flag->FrameSpeed, 0.01);
  EXPECT_TRUE(Flag->Mask.empty());

  // From seed 0 the first two draws are 0 and 31.
  EXPECT_EQ(sprites[5], Weapon);
  EXPECT_EQ(Weapon->Image, Picture("weapon"));
  EXPECT_EQ(Weapon->X, 0);
  EXPECT_EQ(Weapon->Y, 31);
  EXPECT_EQ(Weapon->Z(), 131);
  EXPECT_EQ(Weapon->FrameStart, 1);

  EXPECT_EQ(sprites[6], Compass);
  EXPECT_EQ(Compass->Image, Picture("compas"));
  EXPECT_EQ(Compass->X, 762);
  EXPECT_EQ(Compass->Y, -80);
  EXPECT_EQ(Compass->Z(), 1000);
  EXPECT_EQ(Compass->FrameStart, 1);
}

TEST_F(BuildWorldTest, WeaponLiesOnWholeNumbersWhateverTheSeed) {
  // Each pass adds twelve more walls, 36 in all, which still fits the 40 places of Obstacles.
  for (uint32_t seed : {1u, 0xdeadbeefu, 0xffffffffu}) {
    SetRandomSeed(seed);
    BuildWorld(Parts());
    EXPECT_EQ(Weapon->X, std::floor(Weapon->X));
    EXPECT_EQ(Weapon->Y, std::floor(Weapon->Y));
    EXPECT_GE(Weapon->X, 0);
    EXPECT_LE(Weapon->Y, 999);
    EXPECT_EQ(Weapon->Z(), static_cast<int32_t>(Weapon->Y) + 100);
  }
}

TEST_F(BuildWorldTest, RebuildAddsASecondSetAndKeepsTheFirstWalls) {
  CreateGame();
  // A second run points Castle at its own new piece, so the first pointers are copied beforehand.
  tMap* firstCastle = Castle;
  tMap* first[12];
  for (int n = 0; n < 12; ++n) first[n] = Obstacles[n];
  BuildWorld(Parts());
  EXPECT_EQ(ObstacleCount, 24);
  for (int n = 0; n < 12; ++n) EXPECT_EQ(Obstacles[n], first[n]);
  EXPECT_NE(Castle, firstCastle);
  EXPECT_EQ(Engine().SpriteCount(), 36);
}

// Run under AddressSanitizer this also shows nothing is written past Obstacles.
TEST_F(BuildWorldTest, RebuildsPastFortyWallsStopAtFullAndDropNothing) {
  CreateGame();
  // With the world CreateGame built, this makes six runs asking for 72 walls, of which 40 are
  // stored.
  for (int run = 0; run < 5; ++run) BuildWorld(Parts());
  EXPECT_EQ(ObstacleCount, kObstacleCapacity);
  // 36 from three runs, then the first four walls of the fourth.
  const double fourthRunX[] = {227, 100, 354, -27};
  for (int n = 36; n < 40; ++n) EXPECT_EQ(Obstacles[n]->X, fourthRunX[n - 36]);
  for (int n = 0; n < 12; ++n) EXPECT_EQ(Obstacles[n]->X, Obstacles[n + 12]->X);
  // Six runs of five pieces, two units and only the walls that were stored.
  EXPECT_EQ(Engine().SpriteCount(), 2 + 6 * 5 + kObstacleCapacity);
}

}  // namespace
