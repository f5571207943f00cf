// The places of the sound threads' draws among the main thread's: noted
// while a game is recorded, and put back when it is replayed, so the seed
// runs through the same values although threads are scheduled differently.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "2_world/random.h"

namespace {
// The values of draws from seed 0 made in one order on one thread.
std::vector<int32_t> InOrder(int count, int32_t n) {
  SetRandomSeed(0);
  std::vector<int32_t> v;
  for (int i = 0; i < count; ++i) v.push_back(RandomBelow(n));
  return v;
}

void WaitForArrivals(uint64_t count) {
  while (SideDrawArrivals() < count) std::this_thread::yield();
}
}  // namespace

TEST(RandomSideDraws, ObserverLearnsTheStepOfEachSideDraw) {
  std::vector<uint64_t> steps;
  ResetRandomHistory();
  SetSideDrawObserver([&](uint64_t step) { steps.push_back(step); });
  RandomBelow(10);
  SetReseedSource([] { return 99u; });
  ReseedRandom();  // a reseed is a step too
  std::thread([] { RandomBelow(3); }).join();
  RandomBelow(10);
  std::thread([] { RandomBelow(3); }).join();
  SetSideDrawObserver(nullptr);
  SetReseedSource(nullptr);
  EXPECT_EQ(steps, (std::vector<uint64_t>{3, 5}));
  EXPECT_EQ(RandomStepCount(), 5u);
}

TEST(RandomSideDraws, PlannedDrawTakesItsStepWhenItComesEarlyOrLate) {
  const std::vector<int32_t> expected = InOrder(5, 1000);
  for (bool sideFirst : {true, false}) {
    ResetRandomHistory();
    BeginSideDrawPlan({3});
    int32_t side = -1;
    std::vector<int32_t> main;
    std::thread t;
    if (sideFirst) {
      t = std::thread([&] { side = RandomBelow(1000); });
      WaitForArrivals(1);  // it waits for step 3
    }
    main.push_back(RandomBelow(1000));
    main.push_back(RandomBelow(1000));  // step 3 is made for the side right after
    main.push_back(RandomBelow(1000));
    main.push_back(RandomBelow(1000));
    if (!sideFirst) t = std::thread([&] { side = RandomBelow(1000); });
    t.join();
    EndSideDrawPlan();
    EXPECT_EQ(side, expected[2]) << sideFirst;
    EXPECT_EQ(main, (std::vector<int32_t>{expected[0], expected[1], expected[3], expected[4]}));
  }
}

TEST(RandomSideDraws, UnplannedDrawWaitsForTheMainThreadsGrant) {
  const std::vector<int32_t> expected = InOrder(3, 640);
  ResetRandomHistory();
  BeginSideDrawPlan({});
  int32_t side = -1;
  std::thread t([&] { side = RandomBelow(640); });
  WaitForArrivals(1);
  const int32_t first = RandomBelow(640);
  GrantSideDraws();
  t.join();
  const int32_t third = RandomBelow(640);
  EndSideDrawPlan();
  EXPECT_EQ((std::vector<int32_t>{first, side, third}), expected);
}

TEST(RandomSideDraws, EndingThePlanLetsAWaitingDrawGo) {
  ResetRandomHistory();
  BeginSideDrawPlan({50});  // a step the history never reaches
  std::thread t([] { RandomBelow(3); });
  WaitForArrivals(1);
  EndSideDrawPlan();
  t.join();
  EXPECT_EQ(RandomStepCount(), 1u);
}
