// Full screen and window under a window manager, on a 1920 x 1080 screen of
// the test's own: Alt+Enter switches the game to a window of twice the
// canvas and back, the window keeps a size the player gave it, and in every
// case where twice the canvas fits, each canvas pixel is the same whole
// number of screen pixels, read off screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "5_shell/sdl/menu_metrics.h"
#include "tests/window/game_window_driver.h"
#include "tests/window/private_screen.h"

namespace {
using namespace std::chrono_literals;

constexpr int kScreenW = 1920, kScreenH = 1080;

struct Crispness {
  int factor = 0;        // screen pixels per canvas pixel; 0 when not whole
  int unevenBlocks = 0;  // canvas pixels whose block of screen pixels is not one colour
  std::string why;       // what was wrong, for the failure message
};

// Finds the canvas in an area of the screen by its grey menu strip, and
// checks that its width is a whole multiple of the canvas and that every
// canvas pixel's square block of screen pixels is of one colour.
Crispness Measure(const Screenshot& shot, const ScreenArea& area) {
  Crispness c;
  const int midX = area.x + area.w / 2;
  int top = area.y;
  while (top < area.y + area.h && !MenuGrey(shot.At(midX, top))) ++top;
  if (top == area.y + area.h) return c.why = "no menu strip", c;
  int left = midX, right = midX;
  while (left > area.x && MenuGrey(shot.At(left - 1, top))) --left;
  while (right + 1 < area.x + area.w && MenuGrey(shot.At(right + 1, top))) ++right;
  const int width = right - left + 1;
  if (width % kCanvasWidth != 0)
    return c.why = "the strip is " + std::to_string(width) + " pixels wide", c;
  const int k = width / kCanvasWidth;
  if (top + kCanvasHeight * k > area.y + area.h) return c.why = "the canvas does not fit", c;
  c.factor = k;
  for (int cy = 0; cy < kCanvasHeight; ++cy)
    for (int cx = 0; cx < kCanvasWidth; ++cx) {
      const int x0 = left + cx * k, y0 = top + cy * k;
      const Rgb first = shot.At(x0, y0);
      bool even = true;
      for (int dy = 0; dy < k && even; ++dy)
        for (int dx = 0; dx < k && even; ++dx) {
          const Rgb p = shot.At(x0 + dx, y0 + dy);
          even = p.r == first.r && p.g == first.g && p.b == first.b;
        }
      c.unevenBlocks += !even;
    }
  return c;
}

class WindowModes : public GameWindowTest {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<PrivateScreen>(kScreenW, kScreenH);
    if (!screen_->Problem().empty()) GTEST_SKIP() << screen_->Problem();
    GameWindowTest::SetUp();
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    screen_.reset();
  }

  // Waits until the game's window has this inside size.
  void WaitForSize(int w, int h, ScreenArea& g) {
    ASSERT_TRUE(WaitFor(15s, [&] { return WindowGeometry(g) && g.w == w && g.h == h; }))
        << "the window is " << g.w << "x" << g.h << ", not " << w << "x" << h;
  }

  // Waits for a screenshot whose canvas in `area` is crisp at `factor`.
  void ExpectCrisp(const ScreenArea& area, int factor) {
    Crispness c;
    Screenshot shot;
    const bool ok = WaitFor(15s, [&] {
      if (!TakeScreenshot(shot)) return false;
      c = Measure(shot, area);
      return c.factor == factor && c.unevenBlocks == 0;
    });
    EXPECT_TRUE(ok) << "factor " << c.factor << ", " << c.unevenBlocks << " uneven blocks "
                    << c.why;
  }

  std::unique_ptr<PrivateScreen> screen_;
};

TEST_F(WindowModes, AltEnterSwitchesToACrispWindowAndBackAndTheMenuAnswersInBoth) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  const ScreenArea full{0, 0, kScreenW, kScreenH};
  ExpectCrisp(full, 2);

  ASSERT_NO_FATAL_FAILURE(PressKeys("alt+Return"));
  ScreenArea g;
  ASSERT_NO_FATAL_FAILURE(WaitForSize(2 * kCanvasWidth, 2 * kCanvasHeight, g));
  ExpectCrisp(g, 2);

  // The mouse finds the menu bar at its place in the window.
  FollowWindow(g);
  Screenshot shot;
  ASSERT_TRUE(TakeScreenshot(shot));
  EXPECT_TRUE(OpenFileMenu(10s)) << "the \"File\" dropdown did not open in the window";
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(Click(400, 300));  // a press elsewhere closes it
  ParkPointer();

  ASSERT_NO_FATAL_FAILURE(PressKeys("alt+Return"));
  ASSERT_NO_FATAL_FAILURE(WaitForSize(kScreenW, kScreenH, g));
  FollowWindow({});
  ExpectCrisp(full, 2);

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectCleanExitWithin(10s, "Escape");
}

TEST_F(WindowModes, StartsInAWindowThatKeepsTheSizeThePlayerGaveIt) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames({"--window"}));
  ScreenArea g;
  ASSERT_NO_FATAL_FAILURE(WaitForSize(2 * kCanvasWidth, 2 * kCanvasHeight, g));
  ExpectCrisp(g, 2);

  ASSERT_TRUE(Shell("xdotool windowsize " + WindowId() + " 900 700"));
  ASSERT_NO_FATAL_FAILURE(WaitForSize(900, 700, g));
  ASSERT_NO_FATAL_FAILURE(PressKeys("alt+Return"));
  ASSERT_NO_FATAL_FAILURE(WaitForSize(kScreenW, kScreenH, g));
  ASSERT_NO_FATAL_FAILURE(PressKeys("alt+Return"));
  ASSERT_NO_FATAL_FAILURE(WaitForSize(900, 700, g));

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectCleanExitWithin(10s, "Escape");
}
}  // namespace
