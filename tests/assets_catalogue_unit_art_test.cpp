// The unit sheets as a player sees them: every frame the game shows holds
// its whole figure, ringed by its outline, inside the frame; and a unit that
// a wall has stopped right behind it hides nothing below the wall's foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "2_world/obstacles.h"
#include "catalogue_loaded.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kFrameW = 48, kFrameH = 50;

struct Sheet {
  const char* name;
  int attackRows;
};
const Sheet kSheets[] = {{"unit0", 0}, {"unit1", 4}, {"unit2", 5}, {"unitbl", 4}};

// Rows 0 to 2 (standing, two walking phases) and the attack rows from row 7,
// eight facings each.
std::vector<int> ShownFrames(const Sheet& s) {
  std::vector<int> rows = {0, 1, 2}, frames;
  for (int k = 0; k < s.attackRows; ++k) rows.push_back(7 + k);
  for (int row : rows)
    for (int col = 0; col < 8; ++col) frames.push_back(row * 8 + col);
  return frames;
}

struct Frame {
  const DecodedPicture& sheet;
  int left, top;
  bool Opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= kFrameW || y >= kFrameH) return false;
    return sheet.PixelRgb(left + x, top + y) != kWhite;
  }
};

Frame FrameOf(const DecodedPicture& sheet, int n) {
  return {sheet, (n % 8) * kFrameW, (n / 8) * kFrameH};
}

// The outline is the darkest thing drawn; a lit part of a figure that ends
// at the transparent colour has lost its outline.
bool Dark(uint32_t rgb) {
  return (rgb >> 16) <= 48 && ((rgb >> 8) & 0xFF) <= 48 && (rgb & 0xFF) <= 48;
}

// The shadow on the grass under a figure fades into the grass, so it has no
// outline; it is the only green in a unit's frame.
bool Shadow(uint32_t rgb) {
  const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  return g > r + 12 && g > b + 12;
}
}  // namespace

TEST(UnitArt, ShownFramesKeepTheirOutlinedFigureOffTheFrameEdge) {
  for (const Sheet& s : kSheets) {
    const DecodedPicture& sheet = LoadedCatalogue().Find(s.name)->Picture();
    for (int n : ShownFrames(s)) {
      const Frame f = FrameOf(sheet, n);
      int left = kFrameW, right = -1, top = kFrameH, bottom = -1, unringed = 0;
      for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
          if (!f.Opaque(x, y)) continue;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
          const bool edge = !f.Opaque(x - 1, y) || !f.Opaque(x + 1, y) || !f.Opaque(x, y - 1) ||
                            !f.Opaque(x, y + 1);
          const uint32_t rgb = sheet.PixelRgb(f.left + x, f.top + y);
          if (edge && !Dark(rgb) && !Shadow(rgb)) ++unringed;
        }
      SCOPED_TRACE(std::string(s.name) + " frame " + std::to_string(n));
      ASSERT_GE(right, 0) << "empty frame";
      EXPECT_GE(left, 1);
      EXPECT_GE(top, 1);
      EXPECT_LE(right, kFrameW - 2);
      EXPECT_LE(bottom, kFrameH - 2);
      EXPECT_EQ(unringed, 0) << "lit pixels at the figure's rim";
    }
  }
}

namespace {
struct Piece {
  const char* picture;
  MaskShape shape;
};
const Piece kPieces[] = {{"faceWall", MaskShape::FaceWall},
                         {"Rwall", MaskShape::RWall},
                         {"LWall", MaskShape::LWall},
                         {"side", MaskShape::Side},
                         {"castle", MaskShape::Castle}};

// A unit's centre at cell (i, j) is sent back when this holds.
bool Stops(MaskShape shape, int i, int j) {
  return ShapeBlocks(shape, i, j) || ShapeBlocks(shape, i - 1, j - 1) ||
         ShapeBlocks(shape, i + 1, j + 1);
}
}  // namespace

// A unit walking down a pixel at a time from above the piece gets as close
// to the blocked line as the rules let it; there, in any facing, standing,
// walking or swinging its weapon, none of it may be drawn below the lowest
// stone of a column.
TEST(UnitArt, UnitStoppedBehindAWallShowsNothingBelowItsFoot) {
  // Only the lowest opaque pixel of each column of a frame can reach below
  // a wall's foot: those, frame by frame, -1 where a column is empty.
  struct Bottoms {
    int frame;
    std::vector<int> row;
  };
  std::vector<std::vector<Bottoms>> sheetBottoms;
  for (const Sheet& s : kSheets) {
    const DecodedPicture& sheet = LoadedCatalogue().Find(s.name)->Picture();
    std::vector<Bottoms> frames;
    for (int n : ShownFrames(s)) {
      const Frame f = FrameOf(sheet, n);
      Bottoms b{n, std::vector<int>(kFrameW, -1)};
      for (int fx = 0; fx < kFrameW; ++fx)
        for (int fy = 0; fy < kFrameH; ++fy)
          if (f.Opaque(fx, fy)) b.row[static_cast<size_t>(fx)] = fy;
      frames.push_back(std::move(b));
    }
    sheetBottoms.push_back(std::move(frames));
  }

  for (const Piece& piece : kPieces) {
    const DecodedPicture& wall = LoadedCatalogue().Find(piece.picture)->Picture();
    const uint32_t key = 0xFFFFFF;  // every obstacle picture is keyed on white
    std::vector<int> foot(static_cast<size_t>(wall.width), -1);
    for (int x = 0; x < wall.width; ++x)
      for (int y = 0; y < wall.height; ++y)
        if (wall.PixelRgb(x, y) != key) foot[static_cast<size_t>(x)] = y;

    for (size_t k = 0; k < std::size(kSheets); ++k) {
      int failures = 0;
      // Cell (i, j) lies i pixels right of and j below the picture's top-left
      // corner; only centres strictly inside the piece's box meet its mask.
      for (int i = 1; i < wall.width && failures < 5; ++i) {
        int j = 1;
        while (j < wall.height && !Stops(piece.shape, i, j + 1)) ++j;
        if (j >= wall.height) continue;  // nothing stops a unit in this column
        for (const Bottoms& b : sheetBottoms[k]) {
          if (failures >= 5) break;
          int worst = 0, worstX = 0;
          for (int fx = 0; fx < kFrameW; ++fx) {
            const int x = i - kFrameW / 2 + fx, fy = b.row[static_cast<size_t>(fx)];
            if (x < 0 || x >= wall.width || fy < 0) continue;
            if (foot[static_cast<size_t>(x)] < 0) continue;  // nothing to stand behind here
            const int below = j - kFrameH / 2 + fy - foot[static_cast<size_t>(x)];
            if (below > worst) worst = below, worstX = x;
          }
          if (worst > 0) {
            ++failures;
            ADD_FAILURE() << kSheets[k].name << " frame " << b.frame << " stopped at cell (" << i
                          << ", " << j << ") behind " << piece.picture << " shows " << worst
                          << " rows below the foot of column " << worstX;
          }
        }
      }
    }
  }
}
