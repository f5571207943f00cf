// The menu bar driven from the keyboard in the real game: F10 and the arrows
// choose "game" > "Передвигать юнита", after which the hero walks on a view
// that stays put; Alt opens the menu, whose arrows then leave the hero alone,
// and the Escape that closes it does not end the game; a second Escape does.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "5_shell/sdl/menu_metrics.h"
#include "tests/window/game_window_driver.h"
#include "tests/window/menu_strip_reader.h"

namespace {
using namespace std::chrono_literals;

constexpr int kStartX = 168, kStartY = 331;  // every round's start point

class WindowMenuKeys : public GameWindowTest {
 protected:
  // Waits until the bar is drawn closed and shows the hero still at its start.
  bool BarShowsStart(MenuStripReader& reader, Screenshot& shot) {
    return WaitFor(5s, [&] {
      return TakeScreenshot(shot) && reader.Mismatch(MenuStripReader::StripOf(shot, Box()),
                                                     "168 331") <= MenuStripReader::kSameCaption;
    });
  }
  // The keys open a dropdown at its first item, drawn highlighted.
  bool DropdownOpenAtFirstItem() {
    const double itemTop = kMenuStripHeight + kDropdownBorder;
    const double textX = kDropdownBorder + kDropdownTextLeft + 4;
    const Rgb highlight{0, 0, 128};
    return WaitFor(5s, [&] {
      Screenshot s;
      return TakeScreenshot(s) &&
             CountIn(s, Box(), textX + 30, itemTop + 1, textX + 34, itemTop + 3,
                     [&](Rgb c) { return Near(c, highlight); }) > 0;
    });
  }
};

TEST_F(WindowMenuKeys, F10AndArrowsChooseMovingTheUnitAndTheViewStays) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  ASSERT_NO_FATAL_FAILURE(TapKeys("F10 Right Down Return"));
  MenuStripReader reader;
  Screenshot before;
  ASSERT_TRUE(BarShowsStart(reader, before))
      << "after Return the bar is not closed at \"168 331\": the arrows moved the hero";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Right", 800ms));
  std::this_thread::sleep_for(300ms);  // the last steps reach the screen
  Screenshot after;
  ASSERT_TRUE(TakeScreenshot(after));
  const std::optional<int> x =
      reader.ReadX(MenuStripReader::StripOf(after, Box()), kStartY, kStartX + 1, 3000);
  ASSERT_TRUE(x.has_value()) << "the hero did not walk right";
  const int walked = *x - kStartX;
  ASSERT_LT(walked, kCanvasWidth * 2 / 3) << "walked too far to compare the views";

  // The fixed view: the scene stayed where it was while the hero walked on it.
  const double stayed = SceneMatch(before, after, Box(), 0);
  const double followed = SceneMatch(before, after, Box(), walked);
  EXPECT_GT(stayed, 0.9) << "walked " << walked << ", the view moved";
  EXPECT_LT(followed, stayed - 0.1) << "walked " << walked << ", the scene moved with the hero";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 500ms));
  ExpectCleanExitWithin(5s, "Escape");
}

TEST_F(WindowMenuKeys, EscapeClosesAnOpenMenuAndTheGameGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  ASSERT_NO_FATAL_FAILURE(TapKeys("alt"));
  ASSERT_TRUE(DropdownOpenAtFirstItem()) << "Alt alone did not open \"File\"";
  ASSERT_NO_FATAL_FAILURE(HoldKey("Down", 600ms));  // steers the menu, not the hero

  // Held for many frames: the menu closes and the game does not end.
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Running()) << "Escape with a menu open ended the game";
  MenuStripReader reader;
  Screenshot shot;
  ASSERT_TRUE(BarShowsStart(reader, shot))
      << "the menu did not close, or the hero walked while it was open";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Right", 500ms));
  ASSERT_TRUE(WaitFor(3s, [&] {
    Screenshot s;
    return TakeScreenshot(s) &&
           reader.ReadX(MenuStripReader::StripOf(s, Box()), kStartY, kStartX + 1, 3000);
  })) << "after the menu closed the hero does not walk";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 500ms));
  ExpectCleanExitWithin(5s, "the second Escape");
}
}  // namespace
