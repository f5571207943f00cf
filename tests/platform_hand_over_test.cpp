/*
 * Exercises a queue through which worker threads hand routines to the thread that serves it.
 * Synchronize queues a routine and blocks its caller until ServePending or Serve has run it, or
 * until Close releases the caller with HandOverClosed. In these tests the test's own thread does
 * the serving, and WaitForPending makes sure a request is queued before the next step. Plain
 * variables are shared on purpose, since the hand-over itself, or a join, is what orders access to
 * them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "1_platform/hand_over.h"

namespace {
// Waits (without a timed assertion) until n requests are queued.
void WaitForPending(const HandOverQueue& q, size_t n) {
  while (q.PendingCount() < n) std::this_thread::yield();
}
}  // namespace

// Each requester is started only after the one before it is in the queue, so the expected order
// does not depend on thread scheduling.
TEST(HandOver, ServedOnceEachInTheOrderMade) {
  HandOverQueue q;
  std::atomic<int> wakeUps{0};
  q.SetWakeUp([&] { ++wakeUps; });
  std::vector<int> order;  // main thread only
  std::vector<std::thread> requesters;
  for (int i = 0; i < 3; ++i) {
    requesters.emplace_back([&, i] { q.Synchronize([&, i] { order.push_back(i); }); });
    WaitForPending(q, static_cast<size_t>(i) + 1);  // request i is made before i + 1
  }
  // The three requests are served in one call and the count returned is the number of routines
  // run. The second call finds an empty queue and returns 0 without blocking.
  EXPECT_EQ(q.ServePending(), 3);
  EXPECT_EQ(q.ServePending(), 0);
  for (auto& t : requesters) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(wakeUps, 3);
}

TEST(HandOver, ServeTakesAtMostItsLimit) {
  HandOverQueue q;
  int runs = 0;
  std::thread a([&] { q.Synchronize([&] { ++runs; }); });
  WaitForPending(q, 1);
  std::thread b([&] { q.Synchronize([&] { ++runs; }); });
  WaitForPending(q, 2);
  // With two requests queued, a limit of 1 leaves one behind, and a limit of 5 then returns 1
  // because it does not wait for more.
  EXPECT_EQ(q.Serve(1), 1);
  EXPECT_EQ(q.PendingCount(), 1u);
  EXPECT_EQ(q.Serve(5), 1);
  a.join();
  b.join();
  EXPECT_EQ(runs, 2);
}

TEST(HandOver, TheRequesterGoesOnOnlyAfterTheRoutineAndSeesItsEffects) {
  HandOverQueue q;
  std::vector<int> written;  // plain data: only the hand-over orders the two threads
  std::atomic<bool> returned{false};
  std::thread::id ranOn;
  std::vector<int> seen;
  std::thread requester([&] {
    q.Synchronize([&] {
      ranOn = std::this_thread::get_id();
      // While the routine runs, the requester is still inside Synchronize, so the flag cannot be
      // set yet.
      EXPECT_FALSE(returned);
      written = {1, 2, 3};
    });
    returned = true;
    seen = written;
  });
  WaitForPending(q, 1);
  EXPECT_FALSE(returned);
  q.ServePending();
  requester.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(HandOver, AFailureIsPassedBackToTheRequester) {
  HandOverQueue q;
  std::string caught;
  std::thread requester([&] {
    try {
      q.Synchronize([] { throw std::runtime_error("turn failed"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  WaitForPending(q, 1);
  // A routine that throws still counts as served.
  EXPECT_EQ(q.ServePending(), 1);  // the main thread does not see it
  requester.join();
  EXPECT_EQ(caught, "turn failed");
}

// The requester reads the failure after the main thread has let go of the
// request; nothing of the main thread may still touch it by then.
TEST(HandOver, FailuresPassedBackAgainAndAgainAreTheRequestersAlone) {
  HandOverQueue q;
  constexpr int kRounds = 2000;
  std::atomic<int> caught{0};
  std::thread requester([&] {
    for (int round = 0; round < kRounds; ++round) {
      try {
        q.Synchronize([] { throw std::runtime_error("turn failed"); });
      } catch (const std::runtime_error& e) {
        if (std::string(e.what()) == "turn failed") ++caught;
      }
    }
  });
  // ServePending may return 0 when the requester has not queued its next round yet, so the loop
  // spins until the served counts add up to 2000.
  for (int served = 0; served < kRounds;) served += q.ServePending();
  requester.join();
  EXPECT_EQ(caught, kRounds);
}

TEST(HandOver, CloseReleasesABlockedRequesterAndRefusesNewOnes) {
  HandOverQueue q;
  std::atomic<bool> released{false};
  bool routineRan = false;
  std::thread requester([&] {
    EXPECT_THROW(q.Synchronize([&] { routineRan = true; }), HandOverClosed);
    released = true;
  });
  WaitForPending(q, 1);
  // Closing before anything is served drops the queued routine: its requester gets the exception,
  // and the later ServePending finds nothing to run.
  q.Close();
  requester.join();
  EXPECT_TRUE(released);
  EXPECT_EQ(q.ServePending(), 0);
  EXPECT_FALSE(routineRan);
  EXPECT_TRUE(q.Closed());
  EXPECT_THROW(q.Synchronize([] {}), HandOverClosed);
}

TEST(HandOver, ManyRequestersEachServedExactlyOnce) {
  HandOverQueue q;
  constexpr int kThreads = 4, kEach = 200;
  int total = 0;  // main thread only, through the routines
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) q.Synchronize([&] { ++total; });
      // Reached only when all 200 requests of this thread have returned, so the serving loop below
      // cannot stop while a requester is still blocked.
      ++finished;
    });
  while (finished < kThreads) q.ServePending();
  for (auto& t : threads) t.join();
  EXPECT_EQ(total, kThreads * kEach);
}
