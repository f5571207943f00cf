// The real game closed again and again, every way a player or the desktop
// closes it, at random moments: while the enemy's turns come in, at rest or
// while the hero walks. Every run must end by itself with status 0 (a
// sanitizer's report would change it) and leave no process behind.
// REVERISCAPE_SHUTDOWN_RUNS sets the number of runs (a few by default, so
// the suite stays short) and REVERISCAPE_SHUTDOWN_SEED the moments.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "shell/sdl/menu_metrics.h"
#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Way { Escape, FileExit, WindowManagerClose, Sigterm, Sigint };
constexpr Way kWays[] = {Way::Escape, Way::FileExit, Way::WindowManagerClose, Way::Sigterm,
                         Way::Sigint};
const char* Name(Way way) {
  switch (way) {
    case Way::Escape:
      return "Escape";
    case Way::FileExit:
      return "File > exit";
    case Way::WindowManagerClose:
      return "window manager's close";
    case Way::Sigterm:
      return "SIGTERM";
    case Way::Sigint:
      return "SIGINT";
  }
  return "?";
}

int EnvOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class WindowShutdownStress : public GameWindowTest {
 protected:
  // Opens "File" and waits for its dropdown, so the next click hits "exit".
  void OpenFileMenu() {
    ASSERT_NO_FATAL_FAILURE(Click(kBarItemPadding + 4, kMenuStripHeight / 2.0));
    const double dropTop = kMenuStripHeight + kDropdownBorder;
    const double exitX = kDropdownBorder + kDropdownTextLeft + 4;
    ASSERT_TRUE(WaitFor(5s, [&] {
      Screenshot s;
      return TakeScreenshot(s) &&
             CountIn(s, Box(), exitX + 30, dropTop + 1, exitX + 34, dropTop + 3, MenuGrey) > 0;
    })) << "the \"File\" dropdown did not open";
  }
  void Close(Way way) {
    switch (way) {
      case Way::Escape:  // held until the game has gone: it reads keys once a frame
        ASSERT_TRUE(Shell("xdotool keydown Escape"));
        break;
      case Way::FileExit: {
        const double dropTop = kMenuStripHeight + kDropdownBorder;
        Click(kDropdownBorder + kDropdownTextLeft + 4, dropTop + kDropdownItemHeight / 2.0);
        break;
      }
      case Way::WindowManagerClose:
        ASSERT_TRUE(Shell("wmctrl -i -c " + WindowId()));
        break;
      case Way::Sigterm:
        SendSignal(SIGTERM);
        break;
      case Way::Sigint:
        SendSignal(SIGINT);
        break;
    }
  }
};

TEST_F(WindowShutdownStress, EveryWayOfClosingEndsTheGameCleanlyAtAnyMoment) {
  const int runs = EnvOr("REVERISCAPE_SHUTDOWN_RUNS", 5);
  const unsigned seed = static_cast<unsigned>(EnvOr("REVERISCAPE_SHUTDOWN_SEED", 1));
  std::mt19937 random(seed);
  const char* arrows[] = {"Right", "Left", "Up", "Down"};
  double slowest = 0;
  int overASecond = 0;
  for (int run = 0; run < runs; ++run) {
    const Way way = kWays[run % std::size(kWays)];
    const bool walking = random() % 2;
    const auto wait = std::chrono::milliseconds(random() % 1500);
    const std::string arrow = arrows[random() % 4];
    SCOPED_TRACE("run " + std::to_string(run) + " (seed " + std::to_string(seed) +
                 "): " + Name(way) + (walking ? " while walking " + arrow : " at rest") +
                 " after " + std::to_string(wait.count()) + " ms");
    ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
    if (way == Way::FileExit) {
      ASSERT_NO_FATAL_FAILURE(OpenFileMenu());
    }
    if (walking) {
      ASSERT_TRUE(Shell("xdotool keydown " + arrow));
    }
    std::this_thread::sleep_for(wait);
    ASSERT_TRUE(Running()) << "the game ended before it was closed";

    const auto asked = Clock::now();
    ASSERT_NO_FATAL_FAILURE(Close(way));
    const bool ended = WaitFor(10s, [&] { return !Running(); });
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    Shell("xdotool keyup Escape keyup " + arrow);
    ASSERT_TRUE(ended) << "the game hangs";
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExitWithin(0ms, Name(way)));
    EXPECT_TRUE(WaitFor(2s, [&] { return NothingLeftRunning(); })) << "a process stayed";
    slowest = std::max(slowest, seconds);
    overASecond += seconds > 1.0;
  }
  std::printf("%d runs (seed %u): slowest end %.2f s after the request, %d over a second\n", runs,
              seed, slowest, overASecond);
}
}  // namespace
