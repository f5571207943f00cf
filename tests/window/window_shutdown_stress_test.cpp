// The real game closed again and again, every way a player or the desktop
// closes it, at random moments: while the enemy's turns come in, at rest,
// while the hero walks, and (every fifth run) right after the hero picked up
// the weapon, while the pick-up sound plays. Every run must end by itself with status 0 (a
// sanitizer's report would change it) and leave no process behind.
// REVERISCAPE_SHUTDOWN_RUNS sets the number of runs (a few by default, so
// the suite stays short) and REVERISCAPE_SHUTDOWN_SEED the moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "tests/window/game_window_driver.h"
#include "tests/window/menu_strip_reader.h"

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
  // The hero's coordinates as the menu bar shows them, for a known Y or a
  // known X; nothing when the bar shows something else.
  std::optional<int> HeroX(int y, int from, int to) {
    Screenshot shot;
    if (!TakeScreenshot(shot)) return std::nullopt;
    return reader_.ReadX(MenuStripReader::StripOf(shot, Box()), y, from, to);
  }
  std::optional<int> HeroY(int x, int from, int to) {
    Screenshot shot;
    if (!TakeScreenshot(shot)) return std::nullopt;
    const std::vector<Rgb> strip = MenuStripReader::StripOf(shot, Box());
    for (int y = from; y <= to; ++y)
      if (reader_.Mismatch(strip, std::to_string(x) + " " + std::to_string(y)) <=
          MenuStripReader::kSameCaption)
        return y;
    return std::nullopt;
  }
  void Hold(const std::string& key, double seconds) {
    char s[32];
    std::snprintf(s, sizeof s, "%.3f", std::max(0.0, seconds));
    Shell("xdotool keydown " + key + " sleep " + s + " keyup " + key);
  }
  // Walks along one axis to `target`, correcting after each hold; returns
  // where the hero stands then. `read` reads the moving coordinate.
  std::optional<int> WalkTo(int from, int target, const char* less, const char* more,
                            const std::function<std::optional<int>()>& read) {
    std::optional<int> at = from;
    for (int step = 0; step < 4 && at && std::abs(*at - target) > 4; ++step) {
      const int before = *at;
      const double seconds = std::abs(target - before) / pixelsPerSecond_;
      Hold(target < before ? less : more, seconds);
      at = read();
      if (at && std::abs(*at - before) > 30 && seconds > 0.1)
        pixelsPerSecond_ = std::abs(*at - before) / seconds;  // the hero's pace here
    }
    return at;
  }
  // The way out of the yard to the weapon, which the first draws of a new
  // game put at (0, 31): right clear of the castle's foot, up beside it
  // to y 232, right through the gap in the
  // walls, up above them, then left along y 31 past the weapon. True when
  // the hero was seen beyond the weapon on that line, that is once the
  // pick-up has happened; its sound then plays for most of a second.
  bool WalkOverTheWeapon() {
    constexpr int kStartX = 168, kStartY = 331, kWallY = 232, kGapX = 600, kWeaponY = 31;
    auto x = WalkTo(kStartX, 330, "Left", "Right", [&] { return HeroX(kStartY, 100, 420); });
    if (!x) return false;
    const int beside = *x;
    auto y = WalkTo(kStartY, kWallY, "Up", "Down", [&] { return HeroY(beside, 150, 340); });
    if (!y) return false;
    const int row = *y;
    x = WalkTo(*x, kGapX, "Left", "Right", [&] { return HeroX(row, 250, 700); });
    if (!x) return false;
    const int column = *x;
    y = WalkTo(row, kWeaponY, "Up", "Down", [&] { return HeroY(column, 0, 260); });
    if (!y || std::abs(*y - kWeaponY) > 8) return false;
    Hold("Left", (column + 20) / pixelsPerSecond_);
    return HeroX(*y, -200, 15).has_value();
  }

  MenuStripReader reader_;
  double pixelsPerSecond_ = 300;  // 3 pixels a frame at 100 frames a second

  void Close(Way way) {
    switch (way) {
      case Way::Escape:  // held until the game has gone: it reads keys once a frame
        ASSERT_TRUE(Shell("xdotool keydown Escape"));
        break;
      case Way::FileExit:
        ClickFileExit();
        break;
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
  // A sound output that plays at the real pace even where the machine has
  // no sound card, so the pick-up sound really plays when the game closes.
  const std::string played =
      ::testing::TempDir() + "reveriscape_stress_" + std::to_string(getpid()) + ".raw";
  AddEnv("SDL_AUDIODRIVER=disk");
  AddEnv("SDL_DISKAUDIOFILE=" + played);
  double slowest = 0;
  int overASecond = 0, pickUps = 0;
  for (int run = 0; run < runs; ++run) {
    const Way way = kWays[run % std::size(kWays)];
    const bool pickUp = run % 5 == 4;
    const bool walking = !pickUp && random() % 2;
    const auto wait = std::chrono::milliseconds(random() % 1500);
    const std::string arrow = arrows[random() % 4];
    SCOPED_TRACE(
        "run " + std::to_string(run) + " (seed " + std::to_string(seed) + "): " + Name(way) +
        (pickUp    ? std::string(" during the pick-up sound")
         : walking ? " while walking " + arrow + " after " + std::to_string(wait.count()) + " ms"
                   : " at rest after " + std::to_string(wait.count()) + " ms"));
    ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
    if (pickUp) pickUps += WalkOverTheWeapon();
    if (way == Way::FileExit) {
      ASSERT_TRUE(OpenFileMenu()) << "the \"File\" dropdown did not open";
    }
    if (walking) {
      ASSERT_TRUE(Shell("xdotool keydown " + arrow));
    }
    if (!pickUp) std::this_thread::sleep_for(wait);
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
  std::remove(played.c_str());
  std::printf(
      "%d runs (seed %u): slowest end %.2f s after the request, %d over a second; %d closed "
      "during a pick-up sound\n",
      runs, seed, slowest, overASecond, pickUps);
}
}  // namespace
