// The frame handler as the player meets it: what a frame does in which
// order, and the status overlay's lines, places and numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "4_units/unit.h"
#include "5_shell/scenario/state_line.h"
#include "tests/support/fakes.h"
#include "tests/units_game_fixture.h"

namespace {

constexpr int VK_UP = 38, VK_F12 = 123;

struct Line {
  int x, y;
  std::string text;
  bool operator==(const Line&) const = default;
};

class RecordingText : public TextWriter {
 public:
  std::vector<Line> lines;
  void TextOut(Surface16&, int x, int y, const std::string& utf8) override {
    lines.push_back({x, y, utf8});
  }
};

class Screen : public Presenter {
 public:
  bool lost = false;
  int presented = 0;
  Surface16 last;  // the picture presented last
  bool RestoreIfLost() override { return !lost; }
  void Present(const Surface16& s) override {
    ++presented;
    last = s;
  }
};

class FrameHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SetRandomSeed(0);
    FormServices services;
    services.text = &text;
    services.keyboard = &keys;
    services.events = &focus;
    services.presenter = &screen;
    form_ = std::make_unique<TForm1>(DrivenGameServices(services));
    Form1 = form_.get();
    form_->FormCreate();
  }
  void TearDown() override {
    form_.reset();
    Form1 = nullptr;
    ResetGameState();
  }
  std::vector<Line> Overlay() const { return text.lines; }

  RecordingText text;
  HeldKeys keys;
  FocusedEvents focus;
  Screen screen;
  std::unique_ptr<TForm1> form_;
};

TEST_F(FrameHandlerTest, NothingHappensBeforeTheDisplayCanDraw) {
  keys.held = {VK_UP};
  Form1->DXTimer1Timer(10);  // not shown yet
  Form1->Show();
  screen.lost = true;
  Form1->DXTimer1Timer(10);  // a lost screen that cannot be restored
  EXPECT_FALSE(Form1->DXInput1.State(InputUp));
  EXPECT_EQ(Hero->Y, 331);
  EXPECT_TRUE(text.lines.empty());
  EXPECT_EQ(screen.presented, 0);
}

TEST_F(FrameHandlerTest, OverlayLinesAndPlacesInTheFirstSecond) {
  Form1->Show();
  Form1->DXTimer1Timer(10);
  const std::vector<Line> expected = {
      {0, 0, "FPS: 0"},
      {0, 24, "Sprite: 19"},
      {0, 48, "Draw: " + std::to_string(Form1->DXSpriteEngine1.DrawnCount())},
      {500, 0, "frags: 15 0"},
      {500, 24, "frags: 15 0"},
      {0, 72, "Time mode: Real time"},
  };
  EXPECT_EQ(Overlay(), expected);
  EXPECT_EQ(screen.presented, 1);
  EXPECT_EQ(Hero->Y, 331);  // nothing held
}

TEST_F(FrameHandlerTest, AKillDuringTheStepsShowsTheNewPairAndTheLowerCount) {
  Form1->Show();
  // The hero's hit brings the enemy from 1 to 0 in this frame's steps.
  Hero->Image = Form1->DXImageList1.Find("unit2");
  Hero->X = 3000;
  Hero->Y = 3000;
  Enemy->X = 3000;
  Enemy->Y = 2990;  // straight above: within reach while facing down
  Enemy->Life = 1;
  Hero->SetFacing(1);
  HeroAttacking = true;
  HeroAttackFrame = 2;
  HeroTick = 14;
  TUnitHero* oldHero = Hero;
  Form1->DXTimer1Timer(10);
  EXPECT_NE(Hero, oldHero);
  EXPECT_EQ(HeroFrags, 1);
  // Two new units arrived and the killed pair is gone: still 19.
  EXPECT_EQ(Overlay()[1], (Line{0, 24, "Sprite: 19"}));
  EXPECT_EQ(Overlay()[3], (Line{500, 0, "frags: 15 1"}));
  EXPECT_EQ(Overlay()[4], (Line{500, 24, "frags: 15 0"}));
}

TEST_F(FrameHandlerTest, RebuildInEveryFrameTheKeyIsHeld) {
  Form1->Show();
  keys.held = {VK_F12};
  for (int frame = 0; frame < 3; ++frame) Form1->DXTimer1Timer(10);
  EXPECT_EQ(ObstacleCount, 40);  // 12 + 12 + 12, then the array is full
  EXPECT_EQ(Form1->DXSpriteEngine1.SpriteCount(), 2 + 4 * 17 - 8);
  EXPECT_EQ(screen.presented, 3);
}

// The picture shown while the window waits for the focus: the frame's own
// composition of the game as it stands, and nothing of it in the game.
TEST_F(FrameHandlerTest, TheStillPictureIsTheStateComposedAndChangesNothing) {
  Form1->PresentStill(screen);  // not shown yet: nothing to draw
  EXPECT_EQ(screen.presented, 0);
  Form1->Show();
  screen.lost = true;
  Form1->PresentStill(screen);
  EXPECT_EQ(screen.presented, 0);
  screen.lost = false;

  Form1->DXDraw1.Surface.Fill(0x1234);  // any picture a composition would replace
  const std::string before = StateLine(*Form1, 0, 0);
  const Surface16 back = Form1->DXDraw1.Surface;
  Form1->PresentStill(screen);
  EXPECT_EQ(screen.presented, 1);
  EXPECT_EQ(StateLine(*Form1, 0, 0), before);  // the hash and the drawn count included
  EXPECT_TRUE(std::equal(back.Data(), back.Data() + kSurfaceWidth * kSurfaceHeight,
                         Form1->DXDraw1.Surface.Data()));
  EXPECT_EQ(Hero->Y, 331);

  // What a frame composes from the same state, overlay and all.
  const std::vector<Line> stillOverlay = Overlay();
  text.lines.clear();
  Form1->ComposeFrame();
  EXPECT_EQ(Overlay(), stillOverlay);
  EXPECT_TRUE(std::equal(screen.last.Data(), screen.last.Data() + kSurfaceWidth * kSurfaceHeight,
                         Form1->DXDraw1.Surface.Data()));
}

}  // namespace
