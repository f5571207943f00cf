// What the game's rules expect to see in the pictures: wall feet where the
// collision masks block, and a compass needle that points where its frame says.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "1_platform/rounding.h"
#include "catalogue_loaded.h"

namespace {
struct WallRule {
  const char* picture;
  std::function<bool(int i, int j)> blocked;  // mask cell (i, j) of a 128 x 128 piece
};

const WallRule kWalls[] = {
    {"faceWall", [](int, int j) { return j == 113; }},
    {"Rwall", [](int i, int j) { return j + Round(i / 3.0) == 112 || j + Round(i / 3.0) == 113; }},
    {"LWall", [](int i, int j) { return j - Round(i / 3.0) == 69 || j - Round(i / 3.0) == 70; }},
};
}  // namespace

TEST(CatalogueArt, WallFeetLieNineToFourteenPixelsBelowTheBlockedRows) {
  for (const WallRule& wall : kWalls) {
    SCOPED_TRACE(wall.picture);
    const PictureItem* item = LoadedCatalogue().Find(wall.picture);
    const DecodedPicture& p = item->Picture();
    for (int x = 0; x < p.width; ++x) {
      int lowestBlocked = -1, lowestOpaque = -1;
      for (int j = 0; j < p.height + 2; ++j)
        if (wall.blocked(x, j)) lowestBlocked = j;
      for (int y = 0; y < p.height; ++y)
        if (p.PixelRgb(x, y) != 0xFFFFFF) lowestOpaque = y;
      ASSERT_GE(lowestBlocked, 0) << "column " << x;
      ASSERT_GE(lowestOpaque, 0) << "column " << x << " is empty";
      EXPECT_GE(lowestOpaque - lowestBlocked, 9) << "column " << x;
      EXPECT_LE(lowestOpaque - lowestBlocked, 14) << "column " << x;
    }
  }
}

TEST(CatalogueArt, CompassBlueEndTurnsClockwiseFromUpAndRedEndOpposite) {
  const PictureItem* item = LoadedCatalogue().Find("compas");
  const DecodedPicture& p = item->Picture();
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 8; ++k) {
    double bx = 0, by = 0, rx = 0, ry = 0;
    int blue = 0, red = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        uint32_t c = p.PixelRgb(k * 30 + x, y);
        int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        double dx = x + 0.5 - 15, dy = y + 0.5 - 15;
        if (c == 0xFFFF00) continue;
        if (b > r + 60 && b > g + 30) bx += dx, by += dy, ++blue;
        if (r > b + 80 && r > g + 80) rx += dx, ry += dy, ++red;
      }
    ASSERT_GT(blue, 5) << "frame " << k;
    ASSERT_GT(red, 5) << "frame " << k;
    auto clockwiseFromUp = [&](double x, double y) {
      double a = std::atan2(x, -y) * 180 / pi;
      return a < 0 ? a + 360 : a;
    };
    auto near = [](double a, double want) {
      double d = std::fmod(std::fabs(a - want), 360.0);
      return std::min(d, 360 - d);
    };
    EXPECT_LT(near(clockwiseFromUp(bx / blue, by / blue), k * 45.0), 15) << "frame " << k;
    EXPECT_LT(near(clockwiseFromUp(rx / red, ry / red), k * 45.0 + 180), 15) << "frame " << k;
  }
}

// The grass is tiled every 128 pixels; anything in it that catches the eye
// on its own (a flower, a bright fleck) repeats across the field as a
// lattice. So every pixel is grass-green and none is far brighter or darker
// than the grass around it.
TEST(CatalogueArt, GrassHasNothingThatStandsOutOfTheTile) {
  const DecodedPicture& p = LoadedCatalogue().Find("bg")->Picture();
  auto luma = [&](int x, int y) {
    const uint32_t c = p.PixelRgb((x + p.width) % p.width, (y + p.height) % p.height);
    return 0.3 * (c >> 16) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF);
  };
  int offColour = 0, standsOut = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.PixelRgb(x, y);
      const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
      if (g <= r || g <= b) ++offColour;
      double around = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) around += luma(x + dx, y + dy);
      if (std::fabs(luma(x, y) - around / 49) > 80) ++standsOut;
    }
  EXPECT_EQ(offColour, 0) << "pixels of the grass that are not green";
  EXPECT_EQ(standsOut, 0) << "pixels far brighter or darker than the grass around them";
}
