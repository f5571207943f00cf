// Playing waves through the mixer with a hand-pulled device: a wait lasts
// exactly as many frames as the wave has, playings overlap, and the
// MaxPlayingCount limit restarts the oldest playing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "3_sound/mix_clip.h"
#include "3_sound/wave_list.h"
#include "tests/sound_test_device.h"

namespace {

// One wave item on a sound output that runs at 1000 Hz on a manual device.
struct PlayFixture : testing::Test {
  ManualAudioDevice device{1000};
  TDXSound sound;
  void SetUp() override { ASSERT_TRUE(sound.Initialize(&device)); }
  TWaveCollectionItem MakeItem(size_t frames, int16_t value, int maxPlaying = 0,
                               bool looped = false, bool ramp = false) {
    return TWaveCollectionItem(&sound, "w", looped, maxPlaying,
                               ConstantWave(1000, frames, value, ramp));
  }
  size_t Playing() { return sound.SoundMixer().PlayingCount(); }
};

TEST_F(PlayFixture, PlayWithWaitReturnsWhenItsLastFrameIsOut) {
  TWaveCollectionItem item = MakeItem(100, 1000);
  std::atomic<bool> returned{false};
  std::thread player([&] {
    item.Play(true);
    returned = true;
  });
  WaitUntil([&] { return Playing() == 1; });
  const auto first = device.Pull(99);
  EXPECT_EQ(first[0], 1000);
  EXPECT_EQ(first[2 * 98 + 1], 1000);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Playing(), 1u);
  const auto last = device.Pull(2);
  player.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(last[0], 1000);  // the 100th frame
  EXPECT_EQ(last[2], 0);     // then silence
}

TEST_F(PlayFixture, OverlappingPlaysBothSound) {
  TWaveCollectionItem item = MakeItem(100, 1000);
  std::atomic<int> ended{0};
  std::thread first([&] {
    item.Play(true);
    ++ended;
  });
  WaitUntil([&] { return Playing() == 1; });
  device.Pull(50);
  std::thread second([&] {
    item.Play(true);
    ++ended;
  });
  WaitUntil([&] { return Playing() == 2; });
  const auto both = device.Pull(50);  // the first one's last half
  EXPECT_EQ(both[0], 2000);
  EXPECT_EQ(both[2 * 49], 2000);
  first.join();
  EXPECT_EQ(ended, 1);
  const auto alone = device.Pull(50);
  EXPECT_EQ(alone[0], 1000);
  second.join();
  EXPECT_EQ(ended, 2);
}

TEST_F(PlayFixture, WithoutFocusPlayingsRunOnInSilence) {
  TWaveCollectionItem item = MakeItem(100, 1000);
  std::thread player([&] { item.Play(true); });
  WaitUntil([&] { return Playing() == 1; });
  sound.SoundMixer().SetAudible(false);
  // At 1000 Hz a fade takes 5 frames.
  const auto muted = device.Pull(50);
  EXPECT_EQ(muted[0], 800);
  EXPECT_EQ(muted[2 * 3], 200);
  EXPECT_EQ(muted[2 * 4], 0);
  EXPECT_EQ(muted[2 * 49 + 1], 0);
  sound.SoundMixer().SetAudible(true);
  const auto heard = device.Pull(50);  // the second half, not the first again
  EXPECT_EQ(heard[0], 200);
  EXPECT_EQ(heard[2 * 4], 1000);
  EXPECT_EQ(heard[2 * 49], 1000);
  player.join();
  EXPECT_EQ(Playing(), 0u);
}

TEST_F(PlayFixture, MaxPlayingCountRestartsTheOldest) {
  TWaveCollectionItem item = MakeItem(100, 0, 1, false, true);  // samples count 0, 1, 2...
  std::atomic<bool> firstReturned{false};
  std::thread first([&] {
    item.Play(true);
    firstReturned = true;
  });
  WaitUntil([&] { return Playing() == 1; });
  EXPECT_EQ(device.Pull(30)[2 * 29], 29);
  std::thread second([&] { item.Play(true); });
  // The first playing is taken over: its wait ends, one playing remains.
  first.join();
  EXPECT_TRUE(firstReturned);
  EXPECT_EQ(Playing(), 1u);
  const auto restarted = device.Pull(100);
  EXPECT_EQ(restarted[0], 0);
  EXPECT_EQ(restarted[2 * 99], 99);
  second.join();
  EXPECT_EQ(Playing(), 0u);
}

TEST_F(PlayFixture, LoopedPlayReturnsAtOnceAndKeepsSounding) {
  TWaveCollectionItem item = MakeItem(10, 0, 0, true, true);
  item.Play(true);
  const auto out = device.Pull(25);
  EXPECT_EQ(out[2 * 9], 9);
  EXPECT_EQ(out[2 * 10], 0);
  EXPECT_EQ(out[2 * 24], 4);
  EXPECT_EQ(Playing(), 1u);
}

TEST_F(PlayFixture, StoppingTheOutputReleasesEveryWait) {
  TWaveCollectionItem item = MakeItem(100, 1);
  std::thread player([&] { item.Play(true); });
  WaitUntil([&] { return Playing() == 1; });
  sound.Finalize();
  player.join();
  EXPECT_FALSE(device.IsOpen());
  item.Play(true);  // no output: returns at once
}

TEST_F(PlayFixture, PlayStartsFromManyThreadsAllEnd) {
  TWaveCollectionItem item = MakeItem(7, 1, 3);
  std::atomic<int> ended{0};
  std::vector<std::thread> players;
  for (int i = 0; i < 8; ++i)
    players.emplace_back([&] {
      for (int k = 0; k < 20; ++k) item.Play(true);
      ++ended;
    });
  std::thread card([&] {
    while (ended < 8) {
      const auto out = device.Pull(3);
      for (int16_t s : out) EXPECT_LE(s, 3);  // never more than three at once
    }
  });
  for (auto& p : players) p.join();
  card.join();
  EXPECT_EQ(Playing(), 0u);
}

TEST(SoundOutput, NoUsableDeviceMeansSilentPlays) {
  ManualAudioDevice broken(1000, false);
  TDXSound sound;
  EXPECT_FALSE(sound.Initialize(&broken));
  EXPECT_FALSE(sound.Initialize(nullptr));
  EXPECT_FALSE(sound.Initialized());
  TWaveCollectionItem item(&sound, "w", false, 0, ConstantWave(1000, 1000, 1));
  item.Play(true);  // returns at once, plays nothing
  EXPECT_EQ(sound.SoundMixer().PlayingCount(), 0u);
}

TEST(MixClipConversion, KeepsLengthInTimeAndWidensMono) {
  const PcmWave mono = ConstantWave(22050, 2205, 0, true);  // 100 ms
  const MixClip clip = ConvertForMixer(mono, 44100);
  EXPECT_EQ(clip.FrameCount(), 4410u);
  EXPECT_EQ(clip.samples[0], clip.samples[1]);
  EXPECT_EQ(clip.samples[2 * 2], 1);  // frame 2 lies on input frame 1
  EXPECT_EQ(clip.samples[2 * 3], 2);  // halfway between 1 and 2 rounds to 2
  EXPECT_EQ(clip.samples[2 * 4409], 2204);
  EXPECT_EQ(ConvertForMixer(ConstantWave(8000, 0, 0), 44100).FrameCount(), 0u);
}

}  // namespace
