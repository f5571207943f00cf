/*
 * Checks the sprite engine's rules for stepping, removing and drawing sprites, each on a small
 * scene. Probe sprites count their steps and draws and can log their names, which shows order and
 * culling without any pictures; image and ground sprites are checked pixel by pixel on a Surface16
 * against a pattern whose colours can be computed from a position. Kill puts a sprite in a queue,
 * and RemoveDead later takes it out of the tree. Frame therefore steps, removes and then draws,
 * and several tests depend on that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "1_platform/image_catalogue.h"
#include "1_platform/sprite_engine.h"

namespace {

// A sprite that says when it is stepped and drawn.
class Probe : public TSprite {
 public:
  // The log may be left null when the counters are enough. Several probes can share one log, whose
  // order is then the draw order.
  Probe(TSprite* parent, std::string name, std::vector<std::string>* log = nullptr)
      : TSprite(parent), name_(std::move(name)), log_(log) {}
  int steps = 0;
  int draws = 0;
  std::function<void()> onStep;
  // The count goes up before the callback runs, so a callback that reads steps sees the current
  // step included.
  void DoStep(int32_t) override {
    ++steps;
    if (onStep) onStep();
  }
  void DrawSelf() override {
    ++draws;
    if (log_) log_->push_back(name_);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { engine.SetSurface(&surface); }
  // One frame as the frame handler runs it.
  void Frame(int32_t lag = 10) {
    // Steps come before the removal so that a sprite killed by another's step is already gone when
    // the drawing starts.
    engine.MoveAll(lag);
    engine.RemoveDead();
    surface.Fill(0);
    engine.DrawAll();
  }
  // Declared before the engine, which holds a pointer to it, so the engine is destroyed first.
  Surface16 surface;
  TSpriteEngine engine;
};

// A 24-bit picture whose every pixel has its own colour, none of them black.
std::unique_ptr<PictureItem> Pattern(int w, int h, int patternW = 0, int patternH = 0) {
  // Red and green rise by 8 a pixel, enough to stay distinct in the 5 and 6 bits they get in a
  // 16-bit colour. That works up to 32 pixels a side; beyond it x * 8 no longer fits in a byte.
  // Pattern sizes of 0 leave the picture as one single frame.
  DecodedPicture p;
  p.width = w;
  p.height = h;
  p.bitCount = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.rgb.push_back((uint32_t(x * 8) << 16) | (uint32_t(y * 8) << 8) | 0xFF);
  auto item = std::make_unique<PictureItem>("pattern", std::move(p), patternW, patternH, false, 0);
  item->Prepare();
  return item;
}

// Must use the same formula as Pattern, since the tests take it as the expected colour of a
// picture pixel.
uint16_t PatternPixel(int x, int y) { return Rgb565(x * 8, y * 8, 0xFF); }

}  // namespace

TEST_F(EngineFixture, DrawnOnlyWhileThePositionTruncatesInsideTheSurface) {
  struct Case {
    double x, y;
    bool drawn;
  };
  // Both limits are exclusive after truncation: 0.7 and -0.5 both become 0 and are out, while
  // 640.9 becomes 640, the last column. The huge values must not wrap round to a position inside
  // when they are turned into integers.
  const Case cases[] = {{0.7, 100, false}, {1, 100, true},      {640.9, 100, true},
                        {641, 100, false}, {-0.5, 100, false},  {100, 0.9, false},
                        {100, 1, true},    {100, 480.9, true},  {100, 481, false},
                        {-1, 100, false},  {1e300, 100, false}, {100, -1e300, false}};
  for (const Case& c : cases) {
    // The probe lives for one round, so the engine has a single sprite to judge and its drawn
    // count is 0 or 1.
    Probe p(&engine, "p");
    p.X = c.x;
    p.Y = c.y;
    engine.DrawAll();
    EXPECT_EQ(p.draws, c.drawn ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(engine.DrawnCount(), c.drawn ? 1 : 0);
  }
}

// Truncating the two parts separately would give 0 + 0 = 0 and lose the sprite in the first half.
TEST_F(EngineFixture, TheViewOffsetIsAddedBeforeTruncating) {
  Probe p(&engine, "p");
  p.X = 0.5;
  p.Y = 100;
  engine.X = 0.5;  // 0.5 + 0.5 = 1: inside
  engine.DrawAll();
  EXPECT_EQ(p.draws, 1);
  engine.X = -100;
  p.X = 100.7;  // sum 0.7: outside
  engine.DrawAll();
  EXPECT_EQ(p.draws, 1);
}

TEST_F(EngineFixture, EqualZDrawsTheNewestArrivalBeneath) {
  std::vector<std::string> log;
  Probe first(&engine, "first", &log), second(&engine, "second", &log);
  for (Probe* p : {&first, &second}) p->X = p->Y = 100;
  // Clears the log first, so each call returns the names of one drawing pass.
  auto order = [&] {
    log.clear();
    engine.DrawAll();
    return log;
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(order(), (L{"second", "first"}));  // second is drawn first, underneath
  first.SetZ(0);                               // its own value: nothing changes
  EXPECT_EQ(order(), (L{"second", "first"}));
  first.SetZ(5);
  first.SetZ(0);  // away and back: now the newest arrival at Z 0
  EXPECT_EQ(order(), (L{"first", "second"}));
  // A lower Z goes beneath whatever the order of arrival was.
  second.SetZ(-1);
  EXPECT_EQ(order(), (L{"second", "first"}));
}

TEST_F(EngineFixture, DrawOrderFollowsZAmongMany) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Probe>> sprites;
  // Each sprite gets its Z before the next is made, so arrival at a shared Z follows the index. At
  // -2 the newer 5 goes under 1, then comes 4 at 0, then 3 under 0 at 3, and 2 at 7 lies on top.
  const int zs[] = {3, -2, 7, 3, 0, -2};
  for (int i = 0; i < 6; ++i) {
    sprites.push_back(std::make_unique<Probe>(&engine, std::to_string(i), &log));
    sprites.back()->X = sprites.back()->Y = 50;
    sprites.back()->SetZ(zs[i]);
  }
  engine.DrawAll();
  EXPECT_EQ(log, (std::vector<std::string>{"5", "1", "4", "3", "0", "2"}));
}

TEST_F(EngineFixture, KilledDuringTheStepsIsGoneFromThatFramesPicture) {
  auto* victim = new Probe(&engine, "victim");
  auto* killer = new Probe(&engine, "killer");
  for (Probe* p : {victim, killer}) p->X = p->Y = 100;
  killer->onStep = [victim] { victim->Kill(); };
  EXPECT_EQ(engine.SpriteCount(), 2);
  Frame();
  EXPECT_EQ(engine.SpriteCount(), 1);  // already lower when the overlay is written
  EXPECT_EQ(engine.DrawnCount(), 1);
  EXPECT_EQ(killer->draws, 1);
  // The removed sprite has to leave both lists; one that stayed in the draw list would be a
  // dangling pointer at the next drawing.
  EXPECT_EQ(engine.Children().size(), 1u);
  EXPECT_EQ(engine.DrawList().size(), 1u);
}

TEST_F(EngineFixture, KilledBetweenFramesIsSteppedOnceMore) {
  auto* victim = new Probe(&engine, "victim");
  int stepsBeforeRemoval = -1;
  // Copied to a local because the frame deletes the victim, whose own counter can't be read
  // afterwards.
  victim->onStep = [&] { stepsBeforeRemoval = victim->steps; };
  victim->Kill();  // as an enemy turn does between frames
  victim->Kill();  // twice is once
  EXPECT_EQ(engine.KillQueueSize(), 1u);
  EXPECT_TRUE(victim->Killed());
  Frame();
  EXPECT_EQ(stepsBeforeRemoval, 1);
  EXPECT_EQ(engine.SpriteCount(), 0);
  EXPECT_EQ(engine.DrawnCount(), 0);
}

TEST_F(EngineFixture, RemovingAKilledParentTakesItsKilledChildrenToo) {
  auto* parent = new Probe(&engine, "parent");
  auto* child = new Probe(parent, "child");
  new Probe(parent, "other child");
  child->Kill();
  parent->Kill();
  // Killing doesn't lower the count, which still includes the children; that happens at the
  // removal.
  EXPECT_EQ(engine.SpriteCount(), 3);
  engine.RemoveDead();  // the parent goes first, with its children; no double free
  EXPECT_EQ(engine.SpriteCount(), 0);
  // The child was queued in its own right and went with its parent, so its entry has to leave the
  // queue as well.
  EXPECT_EQ(engine.KillQueueSize(), 0u);
}

TEST_F(EngineFixture, CreatedDuringTheStepsIsDrawnAtOnceAndSteppedNextFrame) {
  Probe* spawned = nullptr;
  auto* spawner = new Probe(&engine, "spawner");
  spawner->onStep = [&] {
    // The spawner steps again in the second frame; without this check it would make another sprite
    // there and spawned would point to the wrong one.
    if (!spawned) {
      spawned = new Probe(&engine, "spawned");
      spawned->X = spawned->Y = 100;
    }
  };
  Frame();
  ASSERT_NE(spawned, nullptr);
  // The running pass doesn't reach a sprite that is added while it runs, but the drawing that
  // follows does.
  EXPECT_EQ(spawned->steps, 0);
  EXPECT_EQ(spawned->draws, 1);
  EXPECT_EQ(engine.SpriteCount(), 2);
  Frame();
  EXPECT_EQ(spawned->steps, 1);
}

TEST_F(EngineFixture, ChildrenAreSteppedAfterTheirParentAndDrawnWithTheSummedOffset) {
  std::vector<std::string> log;
  auto* parent = new Probe(&engine, "parent", &log);
  auto* child = new Probe(parent, "child", &log);
  parent->X = 600;
  parent->Y = 100;
  child->X = 50;  // 650 on screen: outside although the parent is inside
  engine.DrawAll();
  EXPECT_EQ(log, std::vector<std::string>{"parent"});
  // 600 - 10 = 590 is inside, so both are drawn now. A child is judged by its own summed position,
  // not by whether its parent shows.
  child->X = -10;
  engine.DrawAll();
  EXPECT_EQ(engine.DrawnCount(), 2);
  EXPECT_EQ(engine.SpriteCount(), 2);
}

TEST(ImageSpriteAnimation, Steps) {
  struct Case {
    const char* what;
    int32_t frameCount;
    bool loop;
    double pos, speed;
    int32_t step;
    double wantPos, wantSpeed;
  };
  // Speed is in frames per millisecond. Without looping, 0 + 0.01 * 500 = 5 passes the last frame
  // of four, so the position stops at 3 and the speed becomes 0. With looping, 3.5 + 1 = 4.5 wraps
  // to 0.5, and 0.5 - 1 = -0.5 wraps up to 3.5. A frame count of 0 must neither clamp to -1 nor
  // divide by zero.
  const Case cases[] = {
      {"non-looping stops at its last frame", 4, false, 0, 0.01, 500, 3, 0},
      {"non-looping below the end keeps going", 4, false, 0, 0.01, 250, 2.5, 0.01},
      {"a unit's facing clamps its frame", 5, false, 12, 0, 10, 4, 0},
      {"FrameCount 0 without looping stays at 0", 0, false, 0, 0, 10, 0, 0},
      {"backwards below 0 stops at 0", 4, false, 1, -0.01, 500, 0, 0},
      {"looping wraps", 4, true, 3.5, 0.01, 100, 0.5, 0.01},
      {"looping backwards wraps up", 4, true, 0.5, -0.01, 100, 3.5, -0.01},
      {"looping with no frames sits at 0", 0, true, 2, 0.01, 100, 0, 0.01},
  };
  TSpriteEngine engine;
  for (const Case& c : cases) {
    TImageSprite s(&engine);
    s.FrameCount = c.frameCount;
    s.LoopFrames = c.loop;
    s.FramePos = c.pos;
    s.FrameSpeed = c.speed;
    s.DoStep(c.step);
    EXPECT_NEAR(s.FramePos, c.wantPos, 1e-9) << c.what;
    EXPECT_EQ(s.FrameSpeed, c.wantSpeed) << c.what;
  }
}

TEST(ImageSpriteAnimation, LoopingFlagShowsEachFrameFor100MsWhateverTheFrameRate) {
  // Frames of 1, 7, 10, 33 and 250 ms; away from the 100 ms boundaries the
  // frame shown depends only on the time passed.
  for (int32_t lag : {1, 7, 10, 33, 250}) {
    TSpriteEngine engine;
    TImageSprite flag(&engine);
    flag.FrameCount = 4;
    flag.LoopFrames = true;
    flag.FrameSpeed = 0.01;
    for (int32_t t = lag; t <= 2000; t += lag) {
      engine.MoveAll(lag);
      const int within = t % 100;
      // The position is a sum of many small doubles and may end just under a whole frame, so times
      // within about 2 ms of a change are left out. At 750 ms the position is 7.5, wrapped to 3.5,
      // and frame 3 shows.
      if (within < 2 || within > 98) continue;
      EXPECT_EQ(flag.FrameDrawn(), (t / 100) % 4) << "lag " << lag << " at " << t << " ms";
    }
  }
}

TEST_F(EngineFixture, FrameIsDrawnCentredAndClippedToTheSurface) {
  auto picture = Pattern(5, 3);
  TImageSprite s(&engine);
  s.Image = picture.get();
  struct Case {
    double x, y;
    int left, top;  // where the frame's top-left lands: position + (0 - size) div 2
  };
  // Integer division drops the fraction towards zero: a width of 5 gives -5 / 2 = -2, so 10
  // becomes 8, and a height of 3 gives -1, so 10 becomes 9. The later rows put the frame partly
  // off the left, right and bottom edges.
  const Case cases[] = {
      {10, 10, 8, 9}, {10.9, 10.9, 8, 9}, {1, 1, -1, 0}, {640, 480, 638, 479}, {2, 300, 0, 299}};
  for (const Case& c : cases) {
    s.X = c.x;
    s.Y = c.y;
    surface.Fill(0);
    engine.DrawAll();
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) {
        const int fx = x - c.left, fy = y - c.top;
        const bool inside = fx >= 0 && fx < 5 && fy >= 0 && fy < 3;
        ASSERT_EQ(surface.At(x, y), inside ? PatternPixel(fx, fy) : 0)
            << "sprite at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(EngineFixture, FrameOfASheetAndFramesOutsideIt) {
  auto sheet = Pattern(8, 4, 4, 2);  // 2 x 2 frames of 4 x 2
  TImageSprite s(&engine);
  s.Image = sheet.get();
  s.X = 100;
  s.Y = 100;
  s.FrameStart = 1;
  s.FramePos = 1.9;  // frame 2: bottom-left
  engine.DrawAll();
  // Frame 1 + 1 = 2 is column 0, row 1 of the sheet, so it starts at picture pixel (0, 2). A 4 x 2
  // frame at (100, 100) has its corner at (98, 99), which makes (101, 100) its last pixel, (3, 3)
  // in the picture.
  EXPECT_EQ(surface.At(98, 99), PatternPixel(0, 2));
  EXPECT_EQ(surface.At(101, 100), PatternPixel(3, 3));
  for (int frame : {-1, 4}) {
    surface.Fill(0);
    s.FrameStart = frame;
    s.FramePos = 0;
    engine.DrawAll();
    EXPECT_EQ(engine.DrawnCount(), 1) << frame;  // counted, though nothing shows
    for (int y = 95; y < 105; ++y)
      for (int x = 95; x < 105; ++x) EXPECT_EQ(surface.At(x, y), 0) << frame;
  }
}

TEST_F(EngineFixture, TiledBackgroundCoversEveryPixelForAnyViewOffset) {
  auto tile = Pattern(7, 5);
  TBackgroundSprite ground(&engine);
  ground.Image = tile.get();
  ground.Tiled = true;
  // No cell is set: new cells hold frame 0, the one frame this picture has.
  ground.ResizeMap(3, 2);
  const double offsets[][2] = {
      {0, 0},       {-1, -1},      {-7, -5},          {-8, -6},   {3, 2},      {6.9, 4.9},
      {-6.9, -4.9}, {1000, -1000}, {-12345.7, 678.9}, {640, 480}, {-641, -481}};
  for (const auto& o : offsets) {
    engine.X = o[0];
    engine.Y = o[1];
    surface.Fill(0);
    engine.DrawAll();
    // The position rule for other sprites doesn't apply to a tiled ground, which counts as drawn
    // even thousands of pixels away.
    EXPECT_EQ(engine.DrawnCount(), 1);
    const long bx = static_cast<long>(o[0]), by = static_cast<long>(o[1]);
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) {
        // The grid moves with the view: picture pixel (x - bx) mod w.
        const int px = static_cast<int>(((x - bx) % 7 + 7) % 7);
        // The remainder of a negative number is negative in C++, so the size is added and the
        // remainder taken again: -678 % 5 is -3, which becomes 2.
        const int py = static_cast<int>(((y - by) % 5 + 5) % 5);
        ASSERT_EQ(surface.At(x, y), PatternPixel(px, py))
            << "offset " << o[0] << "," << o[1] << " pixel " << x << "," << y;
      }
    }
  }
}

// A sprite that draws in its own way and reads the surface while it does:
// under an opaque ground it must still find everything drawn before it.
class SurfaceReader : public TSprite {
 public:
  using TSprite::TSprite;
  std::vector<uint16_t> seen;
  void DrawSelf() override { seen.push_back(Engine()->Surface()->At(100, 100)); }
};

TEST_F(EngineFixture, ASpriteOfItsOwnUnderAnOpaqueGroundSeesWhatWasDrawnBeforeIt) {
  auto tile = Pattern(8, 8);
  auto figure = Pattern(3, 3);
  auto* below = new TImageSprite(&engine);  // covers (99..101, 99..101)
  below->Image = figure.get();
  below->X = below->Y = 100;
  below->SetZ(-3);
  auto* reader = new SurfaceReader(&engine);
  reader->X = reader->Y = 50;
  reader->SetZ(-2);
  // The first ground stays for the second round. The order from the bottom is then the new ground,
  // the figure, the reader and the first ground.
  for (int grounds : {1, 2}) {
    auto* ground = new TBackgroundSprite(&engine);
    ground->Image = tile.get();
    ground->Tiled = true;
    ground->ResizeMap(1, 1);
    ground->SetZ(grounds == 1 ? -1 : -4);  // the second lies under all of them
    reader->seen.clear();
    // A fill that neither the pictures nor the clear colour should leave behind: the reader must
    // not find it.
    surface.Fill(0x1234);
    engine.ClearAndDrawAll(0);
    ASSERT_EQ(reader->seen.size(), 1u) << grounds;
    EXPECT_EQ(reader->seen[0], PatternPixel(1, 1)) << grounds;  // the figure's centre
    EXPECT_EQ(engine.DrawnCount(), 2 + grounds);
  }
  below->Image = nullptr;  // now only the fill lies under the reader
  reader->seen.clear();
  surface.Fill(0x1234);
  engine.ClearAndDrawAll(0);
  ASSERT_EQ(reader->seen.size(), 1u);
  // The view offset is 0, so screen pixel 100 shows pixel 100 % 8 = 4 of the tile in both
  // directions.
  EXPECT_EQ(reader->seen[0], PatternPixel(100 % 8, 100 % 8));  // the lower ground
}

TEST(BackgroundMap, ResizeMap) {
  TSpriteEngine engine;
  TBackgroundSprite ground(&engine);
  ground.ResizeMap(3, 2);
  EXPECT_EQ(ground.MapCols(), 3);
  EXPECT_EQ(ground.MapRows(), 2);
  // The map stores the number as it is; this ground has no picture to check it against.
  ground.SetCell(2, 1, 7);
  ground.ResizeMap(3, 2);  // same size: cells kept
  EXPECT_EQ(ground.Cell(2, 1), 7);
  ground.ResizeMap(4, 0);  // either at 0 or below empties both
  EXPECT_EQ(ground.MapCols(), 0);
  EXPECT_EQ(ground.MapRows(), 0);
  ground.ResizeMap(-1, 5);
  EXPECT_EQ(ground.MapCols(), 0);
  EXPECT_EQ(ground.MapRows(), 0);
}
