// The engine's picture against a plain composition written here pixel by
// pixel: black, then every visible sprite in draw order, each frame pixel
// that is not the colour key put where it lands, each tile of a tiled
// ground where the tile loop puts it. Scenes the recorded runs never show:
// odd view offsets, sprites cut by every edge, crowds of overlapping and
// repeated sprites, grounds over and under other sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"
#include "1_platform/sprite_engine.h"

namespace {
constexpr uint32_t kKeyRgb = 0xFF00FF;  // magenta, as 0x00RRGGBB
constexpr TColor kKey = 0xFF00FF;       // the same as a colour constant

// A 24-bit picture of fw x fh frames, cols x rows of them, each pixel its
// own colour; `shows(frame, x, y)` decides which pixels are not the key.
template <typename Shows>
std::unique_ptr<PictureItem> Picture(const std::string& name, int fw, int fh, int cols, int rows,
                                     bool transparent, Shows shows) {
  DecodedPicture p;
  p.width = fw * cols;
  p.height = fh * rows;
  p.bitCount = 24;
  std::mt19937 colours(static_cast<uint32_t>(std::hash<std::string>{}(name)));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int frame = (y / fh) * cols + x / fw;
      uint32_t rgb = colours() & 0xFFFFFF;
      if (rgb == kKeyRgb) rgb ^= 1;
      p.rgb.push_back(shows(frame, x % fw, y % fh) ? rgb : kKeyRgb);
    }
  auto item = std::make_unique<PictureItem>(name, std::move(p), cols > 1 ? fw : 0,
                                            rows > 1 ? fh : 0, transparent, kKey);
  item->Prepare();
  return item;
}

struct Pictures {
  TDXImageList list;
  // Figures with the key around them, odd sizes so centring rounds.
  PictureItem& figures = list.Add(Picture("figures", 21, 17, 4, 2, true, [](int f, int x, int y) {
    const int dx = x - 10, dy = y - 8;
    return dx * dx * 4 + dy * dy * 5 < (40 + f * 9) * 8 && (x + y + f) % 11 != 0;
  }));
  // Solid blocks, drawn with a key none of their pixels have.
  PictureItem& blocks =
      list.Add(Picture("blocks", 9, 14, 3, 1, true, [](int, int, int) { return true; }));
  // Four opaque ground tiles of 16 x 12.
  PictureItem& tiles =
      list.Add(Picture("tiles", 16, 12, 2, 2, true, [](int, int, int) { return true; }));
  // A ground tile with holes in it.
  PictureItem& holey = list.Add(
      Picture("holey", 24, 24, 1, 1, true, [](int, int x, int y) { return (x / 3 + y / 5) % 4; }));
};

// ---- the plain composition -------------------------------------------------

void PutFrame(Surface16& s, const PictureItem& item, int64_t frame, int64_t left, int64_t top) {
  if (frame < 0 || frame >= item.FrameCount()) return;
  const int fw = item.FrameWidth(), fh = item.FrameHeight();
  const int fx0 = static_cast<int>(frame % item.Columns()) * fw;
  const int fy0 = static_cast<int>(frame / item.Columns()) * fh;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const int64_t sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= s.Width() || sy >= s.Height()) continue;
      const uint32_t rgb = item.Picture().PixelRgb(fx0 + x, fy0 + y);
      if (item.Transparent() && rgb == ColorToRgb(item.TransparentColor())) continue;
      s.Row(static_cast<int>(sy))[sx] = Rgb565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
}

void PlainDraw(Surface16& s, const TSprite& parent, int& drawn) {
  for (const TSprite* sprite : parent.DrawList()) {
    const int64_t bx = Trunc(sprite->WorldX()), by = Trunc(sprite->WorldY());
    if (sprite->CoversWholeSurface() ||
        (0 < bx && bx < kSurfaceWidth && 0 < by && by < kSurfaceHeight)) {
      ++drawn;
      if (const auto* image = dynamic_cast<const TImageSprite*>(sprite); image && image->Image) {
        const PictureItem& item = *image->Image;
        PutFrame(s, item, image->FrameStart + Trunc(image->FramePos),
                 bx + (0 - item.FrameWidth()) / 2, by + (0 - item.FrameHeight()) / 2);
      } else if (const auto* ground = dynamic_cast<const TBackgroundSprite*>(sprite);
                 ground && ground->Image && ground->Tiled && ground->MapCols() > 0) {
        const int64_t w = ground->Image->FrameWidth(), h = ground->Image->FrameHeight();
        const int64_t cols = (kSurfaceWidth + w) / w + 1, rows = (kSurfaceHeight + h) / h + 1;
        int64_t cx = bx / w, cy = by / h, fx = 0, fy = 0;
        if (cx < 0) fx = -cx, cx = 0;
        if (cy < 0) fy = -cy, cy = 0;
        auto wrap = [](int64_t v, int64_t n) { return ((v % n) + n) % n; };
        for (int64_t j = -1; j <= rows; ++j)
          for (int64_t i = -1; i <= cols; ++i) {
            const int32_t frame =
                ground->Cell(static_cast<int32_t>(wrap(i - cx + fx, ground->MapCols())),
                             static_cast<int32_t>(wrap(j - cy + fy, ground->MapRows())));
            if (frame >= 0) PutFrame(s, *ground->Image, frame, i * w + bx % w, j * h + by % h);
          }
      }
    }
    PlainDraw(s, *sprite, drawn);
  }
}

// ---- scenes ------------------------------------------------------------------

class Composition : public ::testing::Test {
 protected:
  Composition() { engine.SetSurface(&surface); }

  TBackgroundSprite* Ground(PictureItem& image, int cols, int rows, int32_t z,
                            const std::vector<int32_t>& cells = {}) {
    auto* g = new TBackgroundSprite(&engine);
    g->Image = &image;
    g->Tiled = true;
    g->ResizeMap(cols, rows);
    for (size_t i = 0; i < cells.size(); ++i)
      g->SetCell(static_cast<int32_t>(i % cols), static_cast<int32_t>(i / cols), cells[i]);
    g->SetZ(z);
    return g;
  }
  TImageSprite* Figure(PictureItem& image, double x, double y, int32_t z, int32_t frame = 0) {
    auto* s = new TImageSprite(&engine);
    s->Image = &image;
    s->X = x;
    s->Y = y;
    s->FrameStart = frame;
    s->SetZ(z);
    return s;
  }
  // Scatters n sprites of both kinds, some of them exact copies of
  // another (same frame, same place), some copies a frame on, some
  // animated.
  void Crowd(int n, uint32_t seed) {
    std::mt19937 r(seed);
    std::vector<TImageSprite*> made;
    for (int i = 0; i < n; ++i) {
      if (!made.empty() && r() % 5 == 0) {
        const TImageSprite* original = made[r() % made.size()];
        TImageSprite* copy =
            Figure(*original->Image, original->X, original->Y, original->Z(), original->FrameStart);
        // Now and then the same piece a frame on: the same place, another picture.
        if (r() % 3 == 0) copy->FrameCount = 8, copy->FramePos = 1.5;
        made.push_back(copy);
        continue;
      }
      PictureItem& image = r() % 3 ? pictures.figures : pictures.blocks;
      TImageSprite* s = Figure(image, -60.0 + r() % 800 + (r() % 100) / 100.0,
                               -60.0 + r() % 600 + (r() % 100) / 100.0,
                               static_cast<int32_t>(r() % 7) - 3, static_cast<int32_t>(r() % 9));
      if (r() % 4 == 0) {
        s->FrameCount = 8;
        s->LoopFrames = true;
        s->FrameSpeed = 0.003 * (r() % 5);
      }
      made.push_back(s);
    }
  }

  // The engine's picture, from a surface that holds an earlier frame's
  // leftovers, against the plain one; the drawn count too.
  void ExpectSamePicture(const char* what) {
    SCOPED_TRACE(what);
    for (int frame = 0; frame < 3; ++frame) {
      engine.MoveAll(40);
      engine.RemoveDead();
      for (size_t i = 0; i < size_t{kSurfaceWidth} * kSurfaceHeight; ++i)
        surface.Data()[i] = static_cast<uint16_t>(i * 40503u);
      engine.ClearAndDrawAll(0);
      Surface16 plain;
      int drawn = 0;
      PlainDraw(plain, engine, drawn);
      int differing = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x)
          if (surface.At(x, y) != plain.At(x, y) && differing++ == 0) firstX = x, firstY = y;
      EXPECT_EQ(differing, 0) << "frame " << frame << ", first at " << firstX << ", " << firstY;
      EXPECT_EQ(engine.DrawnCount(), drawn) << "frame " << frame;
    }
  }

  Pictures pictures;
  Surface16 surface;
  TSpriteEngine engine;
};

TEST_F(Composition, OpaqueGroundsAtOddViewOffsets) {
  struct Offset {
    double x, y;
  };
  // Uniform, patterned and irregular maps; the patterned one repeats after
  // two cells across and one down.
  const std::vector<std::vector<int32_t>> maps = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 1, 2, 1, 2, 1, 2}, {3, 0, 2, 1, 1, 3, 0, 0, 2}};
  const int mapCols[] = {3, 2, 3};
  for (size_t m = 0; m < maps.size(); ++m)
    for (const Offset o :
         {Offset{0, 0}, Offset{-1, -1}, Offset{-37.9, -11.2}, Offset{15, 11}, Offset{16, 12},
          Offset{-129, 300.5}, Offset{1000.7, -250.3}, Offset{-5000, -7001}, Offset{7, -3}}) {
      engine.Clear();
      Ground(pictures.tiles, mapCols[m], static_cast<int>(maps[m].size()) / mapCols[m], -5,
             maps[m]);
      Figure(pictures.figures, 200 - o.x, 200 - o.y, 1, 3);
      engine.X = o.x;
      engine.Y = o.y;
      ExpectSamePicture(
          ("map " + std::to_string(m) + " at " + std::to_string(o.x) + ", " + std::to_string(o.y))
              .c_str());
    }
}

TEST_F(Composition, SpritesCutByEveryEdgeAndCorner) {
  struct Place {
    double x, y;
  };
  Ground(pictures.tiles, 1, 1, -10);
  engine.X = -3;
  engine.Y = 5;
  for (const Place p : {Place{1, 240}, Place{640, 240}, Place{320, 1}, Place{320, 480}, Place{1, 1},
                        Place{640.9, 480.9}, Place{1, 480}, Place{640, 1}, Place{0.5, 100},
                        Place{641, 100}, Place{300, -0.5}})
    for (PictureItem* image : {&pictures.figures, &pictures.blocks})
      Figure(*image, p.x - engine.X, p.y - engine.Y, 0, 5 % image->FrameCount());
  ExpectSamePicture("edges");
}

TEST_F(Composition, CrowdsOfOverlappingRepeatedAndAnimatedSprites) {
  Crowd(400, 1);
  ExpectSamePicture("on black");
  Ground(pictures.tiles, 2, 2, 0, {0, 1, 2, 3});  // some sprites below it, some above
  engine.X = -23.5;
  engine.Y = 9.25;
  Crowd(400, 2);
  ExpectSamePicture("with a ground in the middle");
}

TEST_F(Composition, GroundsThatHideAndGroundsThatDoNot) {
  Figure(pictures.figures, 100, 100, -20, 2);  // beneath everything
  Ground(pictures.tiles, 3, 3, -10);           // hides the figure and the black
  Figure(pictures.blocks, 120, 90, -5, 1);
  Ground(pictures.holey, 1, 1, -4);  // lets both show through its holes
  Figure(pictures.figures, 300, 200, 5, 4);
  engine.X = -31;
  engine.Y = 17;
  ExpectSamePicture("opaque under holey");

  engine.Clear();
  Figure(pictures.figures, 100, 100, -20, 2);
  Ground(pictures.holey, 1, 1, -4);  // the black shows through the holes
  Figure(pictures.blocks, 200, 100, 0, 2);
  ExpectSamePicture("holey alone");

  engine.Clear();
  Figure(pictures.figures, 100, 100, -20, 2);
  Ground(pictures.tiles, 2, 2, -10, {0, -1, 2, 3});  // an empty cell shows what is under it
  ExpectSamePicture("ground with an empty cell");

  engine.Clear();
  Ground(pictures.tiles, 1, 1, -30);
  Figure(pictures.figures, 50, 60, -20, 6);
  TBackgroundSprite* newest = Ground(pictures.tiles, 2, 1, -10, {1, 3});
  Figure(pictures.blocks, 50, 60, -5, 0);
  ExpectSamePicture("two opaque grounds");
  newest->SetCell(1, 0, 7);  // a frame the picture lacks: that cell draws nothing
  ExpectSamePicture("the newer ground with a missing frame");
  newest->Image = &pictures.holey;
  ExpectSamePicture("the newer ground's picture changed");
  // A ground found opaque once is judged again whenever it changes.
  newest->SetCell(1, 0, 2);
  newest->Image = &pictures.tiles;
  ExpectSamePicture("the newer ground opaque again");
  newest->Tiled = false;
  newest->X = 100 - engine.X;  // its point in the view, where only a tiled ground draws
  newest->Y = 100 - engine.Y;
  ExpectSamePicture("the newer ground no longer tiled");
  newest->Tiled = true;
  newest->ResizeMap(0, 0);
  ExpectSamePicture("the newer ground without a map");
}
}  // namespace
