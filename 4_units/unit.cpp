#include "4_units/unit.h"

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"

void TUnit::DoStep(int32_t stepCount) { TImageSprite::DoStep(stepCount); }

void TUnit::ResolveObstacle(tMap& obstacle, double previousX, double previousY) {
  const PictureItem* picture = obstacle.Image;
  if (!picture) return;  // a piece with no picture has no box to stand in
  const double w = picture->FrameWidth(), h = picture->FrameHeight();
  const double halfW = w / 2, halfH = h / 2;

  // Only a unit strictly inside the piece's box is affected at all.
  if (!(obstacle.X - halfW < X && X < obstacle.X + halfW)) return;
  if (!(obstacle.Y - halfH < Y && Y < obstacle.Y + halfH)) return;

  // The centre point and its two diagonal neighbours: stepping onto a
  // blocked line, or slipping through it diagonally, sends the unit back.
  {
    const int64_t i = Round(X - obstacle.X + halfW);
    const int64_t j = Round(Y - obstacle.Y + halfH);
    if (obstacle.Blocked(i, j) || obstacle.Blocked(i - 1, j - 1) ||
        obstacle.Blocked(i + 1, j + 1)) {
      X = previousX;
      Y = previousY;
    }
  }

  // Depth: look down a column next to the unit for a blocked cell at or
  // below its row. If there is one, the wall's foot is in front of the unit.
  const int64_t side = X >= obstacle.X ? -1 : 2;
  const int64_t column = Round(X - obstacle.X + halfW) + side;
  const int64_t lastRow = static_cast<int64_t>(h) + 1;
  int64_t row = Round(Y - obstacle.Y + halfH);
  if (row < 0) row = 0;  // rows above the mask hold nothing
  bool behind = false;
  for (; row <= lastRow && !behind; ++row) behind = obstacle.Blocked(column, row);

  const int32_t unitZ = ClampToInt32(Round(Y));
  SetZ(unitZ);
  if (behind)
    obstacle.SetZ(ClampToInt32(Round(halfH + obstacle.Y - 16)));
  else
    obstacle.SetZ(ClampToInt32(int64_t{unitZ} - 1));
}
