// The headless driver's settle step after a frame: every sound thread that
// frame started has drawn before the next frame begins, whenever the thread
// got to the generator.
#include <gtest/gtest.h>

#include <thread>

#include "2_world/random.h"
#include "5_shell/scenario/sound_draw_settle.h"

namespace {
void WaitForArrivals(uint64_t count) {
  while (SideDrawArrivals() < count) std::this_thread::yield();
}

// A side thread that draws once; the plan is ended before it is joined, so a
// draw left waiting cannot hang the test.
class SideDraw {
 public:
  void Start() {
    thread_ = std::thread([this] { value_ = RandomBelow(3); });
  }
  ~SideDraw() {
    EndSideDrawPlan();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
  int32_t value_ = -1;
};
}  // namespace

// The thread comes to its draw at the worst moment: after the settle step
// granted the waiting draws and before it counts the arrivals.
TEST(SettleSoundDraws, ThreadArrivingDuringTheGrantDrawsThisFrame) {
  ResetRandomHistory();
  BeginSideDrawPlan({});
  SideDraw side;
  bool arrivedYet = false;
  const SideDrawGate gate{SideDrawArrivals, [&] {
                            GrantSideDraws();
                            if (arrivedYet) return;
                            arrivedYet = true;
                            side.Start();
                            WaitForArrivals(1);
                          }};
  SettleSoundDraws(1, gate);
  EXPECT_EQ(RandomStepCount(), 1u) << "the thread's draw was left for the next frame";
}

TEST(SettleSoundDraws, GrantsThreadsAlreadyWaitingAndReturnsWithNoneStarted) {
  for (uint64_t started : {0, 1}) {
    ResetRandomHistory();
    BeginSideDrawPlan({});
    SideDraw side;
    if (started) {
      side.Start();
      WaitForArrivals(1);
    }
    SettleSoundDraws(started);
    EXPECT_EQ(RandomStepCount(), started);
  }
}
