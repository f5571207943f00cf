// The game on the screen before its window has the keyboard focus: a
// window manager may take its time to hand it out, and the player sees the
// game meanwhile. No frame runs before the focus comes; then frames run as
// always.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "5_shell/sdl/menu_metrics.h"
#include "tests/support/read_all.h"
#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class WindowFirstPicture : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    const std::string base =
        ::testing::TempDir() + "reveriscape_first_picture_" + std::to_string(getpid());
    hold_ = base + ".hold", errors_ = base + ".errors";
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    for (const std::string& p : {hold_, errors_}) std::remove(p.c_str());
  }
  std::string hold_, errors_;
};

TEST_F(WindowFirstPicture, ShowsBeforeTheFocusComesAndFramesRunOnceItHas) {
  std::ofstream(hold_).put('\n');
  AddEnv("LD_PRELOAD=" REVERISCAPE_FOCUS_HIDING);
  AddEnv("REVERISCAPE_HIDE_FOCUS_WHILE=" + hold_);
  // The sanitizer's runtime comes after the preloaded library; it still
  // checks the game.
  const char* asan = std::getenv("ASAN_OPTIONS");
  AddEnv(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
         "verify_asan_link_order=0");
  AddEnv("REVERISCAPE_FRAME_STATS=1");  // each presented frame counted
  SetErrorFile(errors_);
  ParkPointer();
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow());

  // The overlay's white "FPS: " below the menu strip: the game's picture.
  Screenshot shot;
  EXPECT_TRUE(WaitFor(15s, [&] {
    if (!TakeScreenshot(shot)) return false;
    const double top = kMenuStripHeight;
    return CountIn(shot, Box(), 0, top, 40, top + 16, White) > 20;
  })) << "no picture of the game's on the screen before the focus";
  // One picture, and over a second with no frame (the frame counts come
  // once a second while frames run).
  std::this_thread::sleep_for(1500ms);
  const std::string unfocused = ReadAll(errors_);
  EXPECT_EQ(Occurrences(unfocused, "first frame presented"), 1u) << unfocused;
  EXPECT_EQ(Occurrences(unfocused, "frames presented in"), 0u) << unfocused;

  std::remove(hold_.c_str());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  EXPECT_TRUE(
      WaitFor(10s, [&] { return Occurrences(ReadAll(errors_), "frames presented in") > 0; }))
      << "no frames once the window had the focus: " << ReadAll(errors_);
}
}  // namespace
