// The real game on the current display, driven like a player would: its
// first frames show the menu bar and the status overlay in their places;
// "exit" from the "File" menu, chosen with real mouse clicks, and the Escape
// key both end the process with status 0; the Right arrow walks the hero,
// whose coordinates the menu bar shows, while the view follows it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "5_shell/sdl/menu_metrics.h"
#include "tests/window/game_window_driver.h"
#include "tests/window/menu_strip_reader.h"

namespace {
using namespace std::chrono_literals;

class WindowEndToEnd : public GameWindowTest {};

TEST_F(WindowEndToEnd, ShowsMenuAndOverlayAndExitsFromFileMenu) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  Screenshot shot;
  ASSERT_TRUE(TakeScreenshot(shot));
  const Letterbox& box = Box();

  // The menu bar: the light-grey strip with dark captions at its left, and
  // the overlay never written over it.
  const int stripPixels =
      CountIn(shot, box, 400, 2, 640, kMenuStripHeight - 2, [](Rgb) { return true; });
  EXPECT_EQ(CountIn(shot, box, 400, 2, 640, kMenuStripHeight - 2, MenuGrey), stripPixels);
  EXPECT_GT(CountIn(shot, box, 0, 2, 40, kMenuStripHeight - 2, Dark), 10) << "no \"File\" caption";
  EXPECT_EQ(CountIn(shot, box, 0, 0, 641, kMenuStripHeight - 1, White), 0);

  // "File" opens its dropdown over the picture; "exit" in it ends the game.
  ASSERT_TRUE(OpenFileMenu()) << "the \"File\" dropdown did not open";
  ASSERT_NO_FATAL_FAILURE(ClickFileExit());
  ExpectCleanExitWithin(5s, "\"exit\"");
}

TEST_F(WindowEndToEnd, EscapeEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectCleanExitWithin(5s, "Escape");
}

TEST_F(WindowEndToEnd, RightArrowWalksTheHeroAndTheViewFollows) {
  constexpr int kStartX = 168, kStartY = 331;  // every round's start point
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  MenuStripReader reader;
  Screenshot before;
  std::vector<Rgb> stripBefore;
  ASSERT_TRUE(WaitFor(5s, [&] {
    if (!TakeScreenshot(before)) return false;
    stripBefore = MenuStripReader::StripOf(before, Box());
    return reader.Mismatch(stripBefore, "168 331") <= MenuStripReader::kSameCaption;
  })) << "the menu bar does not show \"168 331\" at the round's start";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Right", 800ms));
  std::this_thread::sleep_for(300ms);  // the last steps reach the screen
  Screenshot after;
  ASSERT_TRUE(TakeScreenshot(after));
  const std::vector<Rgb> stripAfter = MenuStripReader::StripOf(after, Box());

  int changed = 0;
  for (size_t i = 0; i < stripAfter.size(); ++i) changed += !Near(stripBefore[i], stripAfter[i]);
  EXPECT_GT(changed, MenuStripReader::kSameCaption) << "the coordinates did not change";

  // Walking right moves along X only; a wall may stop it but never moves it
  // back beyond where it started.
  const std::optional<int> x = reader.ReadX(stripAfter, kStartY, kStartX + 1, 3000);
  ASSERT_TRUE(x.has_value()) << "the menu bar does not read \"X 331\" with X beyond 168";
  const int walked = *x - kStartX;
  ASSERT_LT(walked, kCanvasWidth * 2 / 3) << "walked too far to compare the views";

  // The view followed the hero by exactly its walk: the scene moved left by
  // as many pixels, so the hero kept its place on the screen.
  const double followed = SceneMatch(before, after, Box(), walked);
  const double stayed = SceneMatch(before, after, Box(), 0);
  EXPECT_GT(followed, 0.9) << "walked " << walked << ", the scene did not move with it";
  EXPECT_LT(stayed, followed - 0.1) << "walked " << walked << ", the scene stayed put";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectCleanExitWithin(5s, "Escape");
}
}  // namespace
