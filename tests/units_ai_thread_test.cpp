// The AI thread with a real system thread: turns run on the main thread one
// at a time, wake a loop that runs no frames, end quietly on a failure, and
// never outlive the form.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "1_platform/application.h"
#include "1_platform/game_error.h"
#include "1_platform/thread_start.h"
#include "tests/enemy_fixture.h"
#include "tests/support/fakes.h"

namespace {

using namespace std::chrono_literals;

// A window system whose message queue holds only wake-ups. The window never
// has focus, so the loop runs no frames and sleeps until woken.
class WakeUpOnlyEvents : public EventSource {
 public:
  void PumpEvents() override { wakeUps_.Clear(); }
  void WaitEvents(int timeoutMs) override {
    // An endless wait is cut short so a lost wake-up fails instead of hanging.
    const auto limit =
        timeoutMs < 0 ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(timeoutMs);
    if (!wakeUps_.TakeWithin(limit) && timeoutMs < 0) ++lostWakeUps;
  }
  void PostWakeUp() override { wakeUps_.Post(); }
  bool HasFocus() override { return false; }

  int lostWakeUps = 0;  // main thread only

 private:
  PostedWakeUps wakeUps_;
};

class FixedClock : public Clock {
 public:
  uint32_t NowMs() override { return 1000; }
};

class AIThreadTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    Place(Hero, 168, 331);
    Place(Enemy, 660, 30);
    Application.events = &events_;
    Application.clock = &clock_;
    Application.timer = nullptr;
    Application.HandOver.SetWakeUp([this] { events_.PostWakeUp(); });
  }
  void TearDown() override {
    EnemyFixture::TearDown();
    Application.HandOver.SetWakeUp(nullptr);
    Application.events = nullptr;
    Application.clock = nullptr;
  }

  // Main thread: waits (without serving) until the thread's next turn waits.
  bool WaitForPendingTurn() {
    for (int i = 0; i < 500 && Application.HandOver.PendingCount() == 0; ++i)
      events_.WaitEvents(10);
    return Application.HandOver.PendingCount() > 0;
  }
  // Main thread: serves turns until the thread's loop has ended.
  static bool ServeUntilFinished(tAI& thread) {
    for (int i = 0; i < 500 && !thread.Finished(); ++i) {
      Application.HandOver.ServePending();
      std::this_thread::sleep_for(10ms);
    }
    return thread.Finished();
  }

  WakeUpOnlyEvents events_;
  FixedClock clock_;
};

TEST_F(AIThreadTest, TurnsWakeAnInactiveLoopAndRunOnTheMainThreadOneAtATime) {
  const auto mainThread = std::this_thread::get_id();
  int turns = 0;
  bool allOnMainThread = true;
  size_t mostWaitingDuringATurn = 0;
  tAI thread([&] {
    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
    // A thread that did not wait for its turn would queue the next one by now.
    if (turns < 3) std::this_thread::sleep_for(30ms);
    mostWaitingDuringATurn = std::max(mostWaitingDuringATurn, Application.HandOver.PendingCount());
    ++turns;
    RunEnemyTurn();
  });
  thread.Resume();
  constexpr int kPasses = 30;
  for (int pass = 0; pass < kPasses; ++pass) Application.RunOnce();
  thread.Terminate();
  thread.WaitFor();

  EXPECT_EQ(events_.lostWakeUps, 0);
  EXPECT_GE(turns, kPasses - 1);
  EXPECT_TRUE(allOnMainThread);
  EXPECT_EQ(mostWaitingDuringATurn, 0u);
  // Each turn ran exactly once: the enemy wandered 3 down-left per turn.
  EXPECT_EQ(Enemy->X, 660 - 3.0 * turns);
  EXPECT_EQ(Enemy->Y, 30 + 3.0 * turns);
}

TEST_F(AIThreadTest, StartedThreadHasTheLowestPriorityAndStopsTwice) {
  StopAIThread();  // nothing started yet
  StartAIThread();
  ASSERT_NE(AIThread, nullptr);
  // The idle priority may keep it waiting on a busy machine, but it runs.
  for (int pass = 0; pass < 10 && Enemy->X == 660; ++pass) Application.RunOnce();
  EXPECT_LT(Enemy->X, 660);

  const tAI::PriorityResult priority = AIThread->Priority();
  RecordProperty("priority", static_cast<int>(priority));
  EXPECT_TRUE(priority == tAI::PriorityResult::SchedIdle ||
              priority == tAI::PriorityResult::LowestNice);
  if (priority == tAI::PriorityResult::SchedIdle) {
    int policy = -1;
    sched_param param{};
    ASSERT_EQ(pthread_getschedparam(AIThread->NativeHandle(), &policy, &param), 0);
    EXPECT_EQ(policy, SCHED_IDLE);
  }

  // With the queue still open, a turn that waits is served while stopping.
  ASSERT_TRUE(WaitForPendingTurn());
  StopAIThread();
  EXPECT_EQ(AIThread, nullptr);
  EXPECT_EQ(Application.HandOver.PendingCount(), 0u);
  StopAIThread();
}

TEST_F(AIThreadTest, FailedTurnEndsTheThreadQuietly) {
  int turns = 0;
  tAI thread([&] {
    if (++turns == 3) throw std::runtime_error("turn failed");
    RunEnemyTurn();
  });
  thread.Resume();
  ASSERT_TRUE(ServeUntilFinished(thread));
  EXPECT_EQ(turns, 3);
  // No further turn is asked for: the enemy stands still from now on.
  EXPECT_EQ(Application.HandOver.PendingCount(), 0u);
  thread.Resume();
  EXPECT_EQ(Application.HandOver.PendingCount(), 0u);
  EXPECT_EQ(Enemy->X, 654);
}

TEST_F(AIThreadTest, ARefusedThreadIsAThreadCreationErrorAndCanBeLetGo) {
  tAI thread([] {});
  SetThreadStartRefused(true);
  std::string failure;
  try {
    thread.Resume();
  } catch (const GameError& e) {
    failure = e.what();
  }
  SetThreadStartRefused(false);
  EXPECT_EQ(failure.rfind("Thread creation error: ", 0), 0u) << failure;
  EXPECT_FALSE(thread.Finished());
  // Its destructor then has nothing to wait for.
}

TEST_F(AIThreadTest, ClosedHandOverEndsTheThreadWithoutItsTurn) {
  int turns = 0;
  tAI thread([&] { ++turns; });
  thread.Resume();
  ASSERT_TRUE(WaitForPendingTurn());
  Application.HandOver.Close();
  ASSERT_TRUE(ServeUntilFinished(thread));
  EXPECT_EQ(turns, 0);
}

TEST_F(AIThreadTest, ClosingTheFormWithATurnInFlightNeverHangsOrRunsLate) {
  form_.reset();
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    ResetGameState();
    FormServices services;
    services.loadSounds = false;
    auto form = std::make_unique<TForm1>(services);
    Form1 = form.get();
    form->FormCreate();  // the game as it starts, its AI thread with it
    switch (round % 4) {
      case 0:  // the thread may not have asked for anything yet
        break;
      case 1:  // a turn waits to be served
        WaitForPendingTurn();
        break;
      case 2:  // a few turns ran; the thread is in its pause or asking again
        for (int pass = 0; pass <= round % 3; ++pass) Application.RunOnce();
        break;
      case 3:  // right after a turn
        WaitForPendingTurn();
        Application.HandOver.ServePending();
        break;
    }
    form.reset();
    EXPECT_EQ(AIThread, nullptr);
    EXPECT_TRUE(Application.HandOver.Closed());
  }
  ResetGameState();
}

}  // namespace
