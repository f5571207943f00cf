#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "1_platform/application.h"
#include "tests/support/fakes.h"

namespace {

class HandClock : public Clock {
 public:
  std::atomic<uint32_t> now{0};
  uint32_t NowMs() override { return now; }
};

// A message queue whose waits are either scripted (single-threaded tests)
// or real blocking waits released by PostWakeUp, which, like a posted
// message, is not lost when it arrives before the wait begins.
class FakeEvents : public EventSource {
 public:
  std::atomic<bool> focused{true};
  std::vector<int> waits;           // the timeouts asked for, in order
  std::function<void(int)> onWait;  // scripted: what happens while waiting
  bool blocking = false;            // real: wait for a posted wake-up

  void PumpEvents() override {}
  void WaitEvents(int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (onWait) onWait(timeoutMs);
    if (blocking) wakeUps_.Take();
  }
  void PostWakeUp() override { wakeUps_.Post(); }
  bool HasFocus() override { return focused; }

 private:
  PostedWakeUps wakeUps_;
};

class LoopFixture : public ::testing::Test {
 protected:
  LoopFixture() {
    app.clock = &clock;
    app.events = &events;
    app.timer = &timer;
    app.onTimer = [this](int32_t lag) { lags.push_back(lag); };
  }
  HandClock clock;
  FakeEvents events;
  FrameTimer timer;
  TApplication app;
  std::vector<int32_t> lags;
};

}  // namespace

TEST_F(LoopFixture, NoFramesWhileInactiveAndTheLoopBlocksInsteadOfSpinning) {
  events.focused = false;
  for (int i = 0; i < 3; ++i) {
    clock.now += 1000;
    app.RunOnce();
  }
  EXPECT_TRUE(lags.empty());
  EXPECT_EQ(events.waits, (std::vector<int>{-1, -1, -1}));
}

TEST_F(LoopFixture, FramesArePacedByWaitingForEventsWithATimeout) {
  // The wait lets the clock run on by its timeout, as a real wait would.
  events.onWait = [this](int ms) {
    if (ms > 0) clock.now += static_cast<uint32_t>(ms);
  };
  clock.now = 500;
  app.RunOnce();  // the first frame runs at once
  clock.now += 3;
  app.RunOnce();  // too soon: waits the 7 ms left
  app.RunOnce();
  EXPECT_EQ(lags, (std::vector<int32_t>{1, 10}));
  EXPECT_EQ(events.waits, std::vector<int>{7});
}

TEST_F(LoopFixture, AfterAPauseTheFirstFrameCountsFromTheActivation) {
  app.RunOnce();
  clock.now = 10;
  app.RunOnce();
  events.focused = false;
  clock.now = 20;
  app.RunOnce();
  // A minute later the window comes back to the front while the loop waits.
  events.onWait = [this](int) {
    clock.now = 60020;
    events.focused = true;
  };
  app.RunOnce();
  events.onWait = nullptr;
  clock.now = 60021;
  app.RunOnce();  // the loop notices the activation here and runs the frame at once
  clock.now = 60031;
  app.RunOnce();
  EXPECT_EQ(lags, (std::vector<int32_t>{1, 10, 1, 10}));
}

TEST_F(LoopFixture, ReportsEachChangeOfFocusOnce) {
  std::vector<bool> changes;
  app.onActiveChange = [&](bool active) { changes.push_back(active); };
  app.RunOnce();  // the window starts in front
  app.RunOnce();
  events.focused = false;
  app.RunOnce();
  app.RunOnce();
  events.focused = true;
  app.RunOnce();
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(LoopFixture, TerminateDuringAFrameEndsTheLoopWithNoFurtherFrame) {
  app.onTimer = [this](int32_t lag) {
    lags.push_back(lag);
    app.Terminate();
  };
  events.onWait = [this](int ms) {
    if (ms > 0) clock.now += static_cast<uint32_t>(ms);
  };
  app.Run();
  EXPECT_EQ(lags.size(), 1u);
}

TEST_F(LoopFixture, AHandOverWakesTheBlockedLoopAndIsServedWhileInactive) {
  events.focused = false;
  events.blocking = true;
  std::thread::id servedOn;
  bool ran = false;  // written by the routine, read by the requester after it returns
  bool seenByRequester = false;
  std::thread requester([&] {
    app.HandOver.Synchronize([&] {
      servedOn = std::this_thread::get_id();
      ran = true;
      app.Terminate();
    });
    seenByRequester = ran;
  });
  app.Run();  // blocks in WaitEvents(-1) until the request's wake-up
  requester.join();
  EXPECT_EQ(servedOn, std::this_thread::get_id());
  EXPECT_TRUE(seenByRequester);
  EXPECT_TRUE(lags.empty());
  for (int w : events.waits) EXPECT_EQ(w, -1);
}

namespace {
// The AI thread's pattern without its pause: the next request follows the
// last one as soon as the test lets it (each wait of the loop does), so
// every frame gap could hold several.
class GatedRequester {
 public:
  GatedRequester(TApplication& app, int count, std::function<void()> turn)
      : thread_([this, &app, count, turn] {
          try {
            for (int i = 0; i < count; ++i) {
              {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return released_ > 0 || stop_; });
                if (stop_) return;
                --released_;
              }
              app.HandOver.Synchronize(turn);
            }
          } catch (const HandOverClosed&) {
          }
        }) {}
  ~GatedRequester() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  // Lets the next request go and waits (in real time) until it is queued.
  bool ReleaseNextAndWait(TApplication& app) {
    {
      std::lock_guard lock(mutex_);
      ++released_;
    }
    cv_.notify_all();
    for (int i = 0; i < 5000; ++i) {
      if (app.HandOver.PendingCount() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int released_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the gate exists
};
}  // namespace

TEST_F(LoopFixture, WhileFramesRunAtMostOneHandOverIsServedBetweenTwoFrames) {
  constexpr int kTurns = 8;
  std::vector<size_t> framesBeforeTurn;  // main thread only
  {
    GatedRequester requester(app, kTurns, [&] { framesBeforeTurn.push_back(lags.size()); });
    // A request comes in while a frame draws and another while the loop
    // waits for the next frame.
    app.onTimer = [&](int32_t lag) {
      lags.push_back(lag);
      ASSERT_TRUE(requester.ReleaseNextAndWait(app));
    };
    events.onWait = [&](int ms) {
      ASSERT_TRUE(requester.ReleaseNextAndWait(app));
      if (ms > 0) clock.now += static_cast<uint32_t>(ms);
    };
    ASSERT_TRUE(requester.ReleaseNextAndWait(app));
    for (int pass = 0; pass < 200 && framesBeforeTurn.size() < kTurns; ++pass) app.RunOnce();
    app.HandOver.Close();  // frees the requester if the loop fell short
  }
  app.HandOver.Reopen();
  ASSERT_EQ(framesBeforeTurn.size(), static_cast<size_t>(kTurns));
  for (size_t i = 1; i < framesBeforeTurn.size(); ++i)
    EXPECT_GT(framesBeforeTurn[i], framesBeforeTurn[i - 1])
        << "two turns after frame " << framesBeforeTurn[i];
}

TEST_F(LoopFixture, ATurnHeldBackForTheNextFrameIsServedWhenTheWindowGoesInactive) {
  constexpr int kTurns = 6;
  int turns = 0;
  {
    GatedRequester requester(app, kTurns, [&] { ++turns; });
    events.onWait = [&](int ms) {
      if (ms > 0) {
        ASSERT_TRUE(requester.ReleaseNextAndWait(app));
        clock.now += 1;  // the next frame is not yet due: the turn waits for it
        events.focused = false;
        return;
      }
      // The loop goes to sleep until the next wake-up; a turn still waiting
      // now would never be served.
      EXPECT_EQ(app.HandOver.PendingCount(), 0u);
      ASSERT_TRUE(requester.ReleaseNextAndWait(app));
    };
    ASSERT_TRUE(requester.ReleaseNextAndWait(app));
    for (int pass = 0; pass < 100 && turns < kTurns; ++pass) app.RunOnce();
    app.HandOver.Close();
  }
  app.HandOver.Reopen();
  EXPECT_EQ(turns, kTurns);
  EXPECT_EQ(lags.size(), 1u);  // the one frame before the window went
}

TEST_F(LoopFixture, APassThatMayNotBlockNeverWaitsAndRunsTheFrameInALaterPass) {
  // A browser's animation callback: one pass each, back to the browser at once.
  app.RunOnce(false);
  clock.now += 4;
  app.RunOnce(false);  // too soon: no wait, no frame
  clock.now += 12;
  app.RunOnce(false);
  events.focused = false;
  app.RunOnce(false);  // in the background: no wait either
  EXPECT_EQ(lags, (std::vector<int32_t>{1, 16}));
  EXPECT_TRUE(events.waits.empty());
}

TEST_F(LoopFixture, WorkPostedOnTheMainThreadRunsAtTheNextServeWhateverTheGapHolds) {
  std::vector<std::string> order;
  app.onTimer = [&](int32_t) {
    order.push_back("frame");
    app.Post([&] { order.push_back("a"); });
    app.Post([&] { order.push_back("b"); });
  };
  events.onWait = [&](int ms) {
    app.Post([&] { order.push_back("waited"); });
    clock.now += static_cast<uint32_t>(ms);
  };
  app.RunOnce();
  app.RunOnce();
  app.RunOnce();
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "a", "b", "waited", "frame", "a", "b"}));
}
