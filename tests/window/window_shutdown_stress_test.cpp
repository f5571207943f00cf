// The real game closed again and again, every way a player or the desktop
// closes it, at random moments: while the enemy's turns come in, at rest,
// while the hero walks, and (every fifth run) right after the hero picked up
// the weapon, while the pick-up sound plays. Every run must end by itself with status 0 (a
// sanitizer's report would change it) and leave no process behind.
// Then the start's own hazards: the window destroyed before the game has
// shown it, and a system that refuses every thread after the first few.
// REVERISCAPE_SHUTDOWN_RUNS sets the number of runs (a few by default, so
// the suite stays short) and REVERISCAPE_SHUTDOWN_SEED the moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// The game's own lines in a file of its standard error.
std::vector<std::string> GameLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("reveriscape:", 0) == 0) lines.push_back(line);
  return lines;
}

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

class WindowShutdownStress : public GameWindowTest {
 protected:
  void TearDown() override {
    GameWindowTest::TearDown();
    std::error_code ec;
    if (!noSoundDir_.empty()) std::filesystem::remove_all(noSoundDir_, ec);
    if (!errors_.empty()) std::filesystem::remove(errors_, ec);
    if (!errors_.empty()) std::filesystem::remove(errors_ + ".threads", ec);
  }
  // A directory with no "sound.dxg", where the game starts with a message
  // box; and a file for the game's standard error.
  const std::filesystem::path& NoSoundDir() {
    if (noSoundDir_.empty()) {
      noSoundDir_ = std::filesystem::temp_directory_path() /
                    ("reveriscape-stress-nosound-" + std::to_string(getpid()));
      std::filesystem::create_directories(noSoundDir_);
    }
    return noSoundDir_;
  }
  const std::string& Errors() {
    if (errors_.empty())
      errors_ = ::testing::TempDir() + "reveriscape_stress_" + std::to_string(getpid()) + ".txt";
    return errors_;
  }

  // The game's own window, hidden or shown (a message box is a window of
  // the same title but not of the game's process); with `shown`, only once
  // it shows. Empty when there is none.
  std::string GameWindow(bool shown = false) {
    std::istringstream ids(Output("xdotool search " + std::string(shown ? "--onlyvisible " : "") +
                                  "--pid " + std::to_string(GamePid()) +
                                  " --name '^reveriscape$' 2>/dev/null"));
    std::string id;
    return ids >> id ? id : "";
  }
  // A message box of the game's on the screen, as the window manager lists
  // it (xdotool does not see its title); empty when there is none.
  std::string MessageBox() {
    std::istringstream list(Output("wmctrl -lp 2>/dev/null"));
    for (std::string line; std::getline(list, line);) {
      std::istringstream fields(line);
      std::string id, desktop, title;
      long pid = 0;
      if (fields >> id >> desktop >> pid && line.size() > 12 &&
          line.compare(line.size() - 12, 12, " reveriscape") == 0 && pid != GamePid())
        return id;
    }
    return "";
  }
  void PressOk(const std::string& box) {
    Shell("xdotool windowactivate --sync " + box + " key Return 2>/dev/null");
  }

  std::filesystem::path noSoundDir_;
  std::string errors_;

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

namespace {
// Another program destroys the game's window before the game has shown it:
// while a start-up message box waits for OK (no "sound.dxg"), or at a
// normal start. The game ends as for any lost window, by itself, with the
// line and status 1; a close request right after ends it as well (status
// 0, or 1 with the line). It never waits for a window that is gone.
TEST_F(WindowShutdownStress, AWindowDestroyedBeforeItIsShownEndsTheGame) {
  const int runs = EnvOr("REVERISCAPE_SHUTDOWN_RUNS", 8);
  const unsigned seed = static_cast<unsigned>(EnvOr("REVERISCAPE_SHUTDOWN_SEED", 1));
  std::mt19937 random(seed);
  SetErrorFile(Errors());
  // A copy of the program with no "sound.dxg" beside it, so only the
  // directory it starts in decides whether the box comes up.
  UseGameCopyIn(NoSoundDir().string());
  for (int run = 0; run < runs; ++run) {
    const bool atBox = run % 2 == 0;
    const int signal = run % 4 < 2 ? 0 : random() % 2 ? SIGTERM : SIGINT;
    const auto wait = std::chrono::milliseconds(random() % 100);
    SCOPED_TRACE("run " + std::to_string(run) + " (seed " + std::to_string(seed) + "): destroyed " +
                 (atBox ? "while the box waits" : "at start") + " after " +
                 std::to_string(wait.count()) + " ms" +
                 (signal == SIGTERM  ? ", then SIGTERM"
                  : signal == SIGINT ? ", then SIGINT"
                                     : ""));
    SetWorkDir(atBox ? NoSoundDir().string() : std::string(REVERISCAPE_BUILD_DIR));
    ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow());
    std::string window, box;
    ASSERT_TRUE(WaitFor(10s, [&] { return !(window = GameWindow()).empty(); }))
        << "the game's own window was not found";
    if (atBox) {
      ASSERT_TRUE(WaitFor(10s, [&] { return !(box = MessageBox()).empty() || !Running(); }));
      ASSERT_FALSE(box.empty()) << "no message box appeared";
    } else {
      std::this_thread::sleep_for(wait);
    }
    Shell("xdotool windowclose " + window + " 2>/dev/null");
    if (atBox) {
      std::this_thread::sleep_for(wait);
      PressOk(box);
    }
    if (signal && Running()) {
      ASSERT_NO_FATAL_FAILURE(SendSignal(signal));
    }
    ASSERT_TRUE(WaitFor(10s, [&] { return !Running(); })) << "the game hangs";
    ASSERT_TRUE(WIFEXITED(ExitStatus())) << "wait status " << ExitStatus();
    const int status = WEXITSTATUS(ExitStatus());
    const std::vector<std::string> lines = GameLines(Errors());
    const bool lost = AnyStartsWith(lines, "reveriscape: lost the display");
    if (signal)
      EXPECT_TRUE(status == 0 || (status == 1 && lost))
          << "status " << status << ", lines " << ::testing::PrintToString(lines);
    else
      EXPECT_TRUE(status == 1 && lost)
          << "status " << status << ", lines " << ::testing::PrintToString(lines);
    EXPECT_TRUE(WaitFor(2s, [&] { return NothingLeftRunning(); })) << "a process stayed";
  }
}

// A system that runs out of threads part-way: every thread the process asks
// for after the first N is refused, the game's and SDL's alike, for each N
// up to the number a start asks for (counted in a first run), at a normal
// start and at one with a message box; then, with the start's threads
// granted, the first one that play asks for, the pick-up sound's. The game
// either plays on without what it can do without (its sound output, the
// message box) or ends by itself with "Thread creation error: ..." and
// status 1. It never aborts, and no bare system message reaches the player.
TEST_F(WindowShutdownStress, EveryThreadRefusedAfterNEndsTheGameWithTheReason) {
  const std::string counted = Errors() + ".threads";  // removed at TearDown
  AddEnv("LD_PRELOAD=" REVERISCAPE_THREAD_REFUSAL);
  AddEnv("REVERISCAPE_THREAD_COUNT_FILE=" + counted);
  // The sanitizer's runtime comes after the preloaded library; it still
  // checks the game.
  const char* asan = std::getenv("ASAN_OPTIONS");
  AddEnv(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
         "verify_asan_link_order=0");
  AddEnv("SDL_AUDIODRIVER=disk");  // a sound output, and its thread, on any machine
  AddEnv("SDL_DISKAUDIOFILE=/dev/null");
  SetErrorFile(Errors());

  // Starts the game, answers its message boxes with OK; true once its
  // window shows (it plays), false when it ended by itself first.
  auto startAndAnswerBoxes = [&](bool& plays) {
    std::remove(counted.c_str());
    ASSERT_NO_FATAL_FAILURE(StartGame({}));
    ASSERT_TRUE(WaitFor(20s, [&] {
      if (!Running()) return true;
      if (!GameWindow(/*shown=*/true).empty()) return true;
      if (const std::string box = MessageBox(); !box.empty()) PressOk(box);
      return false;
    })) << "the game neither played nor ended";
    plays = Running();
  };
  auto closeAndExpectStatus0 = [&] {
    SendSignal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExitWithin(10s, "SIGTERM"));
  };
  auto expectEndWithTheReason = [&] {
    ASSERT_TRUE(WIFEXITED(ExitStatus())) << "wait status " << ExitStatus();
    const std::vector<std::string> lines = GameLines(Errors());
    EXPECT_EQ(WEXITSTATUS(ExitStatus()), 1) << ::testing::PrintToString(lines);
    EXPECT_TRUE(AnyStartsWith(lines, "reveriscape: Thread creation error: "))
        << ::testing::PrintToString(lines);
  };
  auto expectNoBareSystemMessage = [&] {
    for (const std::string& line : GameLines(Errors()))
      EXPECT_NE(line, "reveriscape: Resource temporarily unavailable");
  };

  int startThreads = 0, boxStartThreads = 0;
  for (const bool withBox : {false, true}) {
    SetWorkDir(withBox ? NoSoundDir().string() : std::string(REVERISCAPE_BUILD_DIR));
    AddEnv("REVERISCAPE_REFUSE_THREADS_AFTER=");
    bool plays = false;
    ASSERT_NO_FATAL_FAILURE(startAndAnswerBoxes(plays));
    ASSERT_TRUE(plays) << "with every thread granted the game did not play";
    ASSERT_NO_FATAL_FAILURE(closeAndExpectStatus0());
    const int threads = static_cast<int>(std::filesystem::file_size(counted));
    (withBox ? boxStartThreads : startThreads) = threads;
    for (int n = 0; n < threads; ++n) {
      SCOPED_TRACE(std::string(withBox ? "a start with a message box" : "a normal start") +
                   ": every thread refused after " + std::to_string(n) + " of " +
                   std::to_string(threads));
      AddEnv("REVERISCAPE_REFUSE_THREADS_AFTER=" + std::to_string(n));
      ASSERT_NO_FATAL_FAILURE(startAndAnswerBoxes(plays));
      if (plays)
        ASSERT_NO_FATAL_FAILURE(closeAndExpectStatus0());
      else
        expectEndWithTheReason();
      expectNoBareSystemMessage();
      EXPECT_TRUE(WaitFor(2s, [&] { return NothingLeftRunning(); })) << "a process stayed";
    }
  }

  // The pick-up sound's thread, the first that play asks for.
  SCOPED_TRACE("every thread refused after the start's " + std::to_string(startThreads));
  SetWorkDir(REVERISCAPE_BUILD_DIR);
  AddEnv("REVERISCAPE_REFUSE_THREADS_AFTER=" + std::to_string(startThreads));
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  // Once the thread is refused the game ends, and the walk sees no hero.
  const bool pickedUp = WalkOverTheWeapon() || !Running();
  if (!pickedUp) {
    std::printf("the walk did not reach the weapon: the pick-up's thread was not asked for\n");
    ASSERT_NO_FATAL_FAILURE(closeAndExpectStatus0());
  } else {
    ASSERT_TRUE(WaitFor(10s, [&] { return !Running(); })) << "the game hangs";
    expectEndWithTheReason();
  }
  expectNoBareSystemMessage();
  EXPECT_TRUE(WaitFor(2s, [&] { return NothingLeftRunning(); })) << "a process stayed";
  std::printf(
      "a normal start asks for %d threads, one with a message box %d; the pick-up's thread %s\n",
      startThreads, boxStartThreads, pickedUp ? "refused too" : "not reached");
}
}  // namespace
