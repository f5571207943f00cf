#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "1_platform/frame_timer.h"

TEST(FrameTimer, LagCountIsTheMillisecondsSinceTheLastFrameButNeverZero) {
  FrameTimer t;
  t.Activate(100);
  EXPECT_EQ(t.Tick(100), 1);  // same millisecond as the activation
  EXPECT_EQ(t.Tick(100), 1);  // two frames in one millisecond
  EXPECT_EQ(t.Tick(101), 1);
  EXPECT_EQ(t.Tick(134), 33);
}

TEST(FrameTimer, TheClocksWrapAroundIsHarmless) {
  FrameTimer t;
  t.Activate(UINT32_MAX - 15);
  EXPECT_EQ(t.Tick(16), 32);
  // A rate period that spans the wrap still ends after 1000 ms.
  FrameTimer r;
  r.Activate(UINT32_MAX - 499);
  r.Tick(UINT32_MAX);
  EXPECT_EQ(r.MeasuredFps(), 0);
  r.Tick(500);  // 1000 ms after the period began
  EXPECT_EQ(r.MeasuredFps(), 2);
  // Pacing across the wrap too.
  FrameTimer p;
  p.Activate(UINT32_MAX - 3);
  p.Tick(UINT32_MAX - 3);
  EXPECT_FALSE(p.FrameDue(5));
  EXPECT_EQ(p.MsUntilFrameDue(5), 1u);
  EXPECT_TRUE(p.FrameDue(6));
}

TEST(FrameTimer, MeasuredFpsIsZeroForTheFirstSecond) {
  FrameTimer t;
  t.Activate(0);
  for (uint32_t now = 10; now < 1000; now += 10) {
    t.Tick(now);
    ASSERT_EQ(t.MeasuredFps(), 0) << now;
  }
  t.Tick(1000);  // the hundredth frame closes the period
  EXPECT_EQ(t.MeasuredFps(), 100);
  EXPECT_EQ(t.FramesInPeriod(), 0);
  t.Tick(1010);
  EXPECT_EQ(t.MeasuredFps(), 100);  // held until the next period ends
}

TEST(FrameTimer, TheRateRoundsHalvesToEven) {
  struct Case {
    int frames;
    uint32_t period;
    int fps;
  };
  // frames x 1000 / period: 0.5, 1.5, 2.5, 86.5, 86.6
  const Case cases[] = {{1, 2000, 0},    {3, 2000, 2},    {5, 2000, 2},
                        {173, 2000, 86}, {433, 5000, 87}, {61, 1001, 61}};
  for (const Case& c : cases) {
    FrameTimer t;
    t.Activate(0);
    for (int i = 1; i < c.frames; ++i) t.Tick(static_cast<uint32_t>(i));  // all within the period
    t.Tick(c.period);
    EXPECT_EQ(t.MeasuredFps(), c.fps) << c.frames << " frames in " << c.period;
  }
}

TEST(FrameTimer, ResumingCountsFromTheActivation) {
  FrameTimer t;
  t.Activate(0);
  t.Tick(10);
  t.Tick(20);
  // A minute in the background, then the window comes back.
  t.Activate(60020);
  EXPECT_EQ(t.Tick(60035), 15);
  // The rate period restarts at the activation, its frame count does not.
  EXPECT_EQ(t.FramesInPeriod(), 3);
  t.Tick(61020);
  EXPECT_EQ(t.MeasuredFps(), 4);
}

TEST(FrameTimer, AFrameStartsNoSoonerThan10MsAfterThePreviousBegan) {
  FrameTimer t;
  t.Activate(1000);
  EXPECT_TRUE(t.FrameDue(1000));  // the first frame at once
  t.Tick(1000);
  EXPECT_FALSE(t.FrameDue(1000));
  EXPECT_FALSE(t.FrameDue(1009));
  EXPECT_EQ(t.MsUntilFrameDue(1003), 7u);
  EXPECT_TRUE(t.FrameDue(1010));
  EXPECT_EQ(t.MsUntilFrameDue(1010), 0u);
  t.Tick(1025);
  EXPECT_FALSE(t.FrameDue(1034));
  EXPECT_TRUE(t.FrameDue(1035));
}

TEST(FrameTimer, WithAPaceFramesBeginWhenItSaysAndTellItSo) {
  // A script that lets one frame begin at 1000 and none after it.
  class OneFrameAt1000 : public FramePace {
   public:
    std::vector<uint32_t> began;
    uint32_t MsUntilFrame(uint32_t now) const override {
      return began.empty() ? 1000 - now : FrameTimer::kNoFrameDue;
    }
    void FrameBegan(uint32_t now) override { began.push_back(now); }
  } pace;
  FrameTimer t;
  t.SetPace(&pace);
  t.Activate(993);
  EXPECT_EQ(t.MsUntilFrameDue(993), 7u);  // the first frame too waits for it
  EXPECT_TRUE(t.FrameDue(1000));
  EXPECT_EQ(t.Tick(1000), 7);  // LagCount as ever
  EXPECT_EQ(pace.began, std::vector<uint32_t>{1000});
  EXPECT_EQ(t.MsUntilFrameDue(5000), FrameTimer::kNoFrameDue);
}
