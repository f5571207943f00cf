// The event pump's wake-up: a hand-over from another thread must end the
// main thread's wait, unlimited (inactive) or until the next frame, as the
// enemy's turns rely on it; a wait that nothing ends lasts its time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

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

using Clock = std::chrono::steady_clock;
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

TEST_F(WindowEventSource, HandOversEndTheWaitForTheNextFrameAtOnceAndInOrder) {
  SdlEventSource events(window_.get(), nullptr);
  HandOverQueue queue;
  queue.SetWakeUp([&] { events.PostWakeUp(); });
  constexpr int kTurns = 30;
  constexpr int kFrameWaitMs = 2000;  // far longer than a wake-up may take
  std::vector<int> order;
  std::thread requester([&] {
    try {
      for (int i = 0; i < kTurns; ++i) queue.Synchronize([&order, i] { order.push_back(i); });
    } catch (const HandOverClosed&) {
    }
  });
  const Clock::time_point start = Clock::now();
  // As the loop waits between frames: pumped, served, then the wait.
  while (MsSince(start) < 20 * kFrameWaitMs) {
    events.PumpEvents();
    queue.Serve(1);
    if (static_cast<int>(order.size()) == kTurns) break;
    events.WaitEvents(kFrameWaitMs);
  }
  const long long took = MsSince(start);
  queue.Close();
  requester.join();
  ASSERT_EQ(static_cast<int>(order.size()), kTurns);
  for (int i = 0; i < kTurns; ++i) EXPECT_EQ(order[i], i);
  EXPECT_LT(took, kFrameWaitMs) << "a wait ran to its end although a turn was waiting";
}

TEST_F(WindowEventSource, AWaitNothingEndsLastsItsTimeAndAWakeUpBeforeItIsNotLost) {
  SdlEventSource events(window_.get(), nullptr);
  events.PumpEvents();  // the window's own first events
  for (const int ms : {30, 60}) {
    events.PumpEvents();
    const Clock::time_point start = Clock::now();
    events.WaitEvents(ms);
    // Ends no sooner, unless the window system had something to say.
    const long long took = MsSince(start);
    if (took < ms) {
      events.PumpEvents();
      const Clock::time_point again = Clock::now();
      events.WaitEvents(ms);
      EXPECT_GE(MsSince(again) + 1, ms) << "the wait does not wait";
    }
    EXPECT_LT(took, ms + 1000);
  }
  // Woken while the main thread was busy: the next wait ends at once.
  events.PumpEvents();
  std::thread([&] { events.PostWakeUp(); }).join();
  const Clock::time_point start = Clock::now();
  events.WaitEvents(5000);
  EXPECT_LT(MsSince(start), 1000) << "a wake-up posted before the wait was lost";
}
}  // namespace
