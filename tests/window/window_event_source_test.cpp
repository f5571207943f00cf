// The event pump's wake-up: a hand-over from another thread must end the
// main thread's unlimited wait, as the enemy's turns rely on it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "1_platform/hand_over.h"
#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/sdl/sdl_event_source.h"
#include "tests/window/test_screen.h"

// SDL's desktop-bus connection keeps a buffer for the life of the process;
// it is the system library's, not the game's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {
class WindowEventSource : public ::testing::Test {
 protected:
  void SetUp() override {
    const TestScreen screen = UseTestScreen();
    if (screen.state == TestScreen::State::Unavailable) GTEST_SKIP() << screen.why;
    ASSERT_EQ(screen.state, TestScreen::State::Up) << screen.why;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window_.reset(SDL_CreateWindow("reveriscape test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
  }
  SdlWindowPtr window_;
};

TEST_F(WindowEventSource, HandOverFromAnotherThreadWakesAnUnlimitedWait) {
  SdlEventSource events(window_.get(), nullptr);
  bool closed = false;
  events.onClose = [&] { closed = true; };
  HandOverQueue queue;
  queue.SetWakeUp([&] { events.PostWakeUp(); });

  constexpr int kTurns = 50;
  int served = 0;
  std::thread requester([&] {
    try {
      for (int i = 0; i < kTurns; ++i) queue.Synchronize([&] { ++served; });
    } catch (const HandOverClosed&) {
    }
  });
  // Should the wake-up be lost, a quit request ends the wait instead and
  // the test fails rather than hangs.
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return finished; })) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });

  while (served < kTurns && !closed) {
    events.WaitEvents(-1);
    queue.ServePending();
  }
  {
    std::lock_guard lock(m);
    finished = true;
  }
  cv.notify_all();
  watchdog.join();
  if (closed) queue.Close();  // frees the requester
  requester.join();
  EXPECT_FALSE(closed) << "a wake-up was lost";
  EXPECT_EQ(served, kTurns);
}
}  // namespace
