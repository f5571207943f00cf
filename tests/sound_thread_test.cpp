// Pick-up sound threads on a form whose sound output is a hand-pulled
// device: a thread plays one of "mag0".."mag2" and ends with it; a missing
// wave ends it silently; shutdown waits for every sound still playing.
#include "3_sound/sound_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "1_platform/game_error.h"
#include "1_platform/thread_start.h"
#include "2_world/game_state.h"
#include "2_world/random.h"
#include "5_shell/main_form.h"
#include "tests/sound_test_device.h"

namespace {

SoundDxgWave Wave(const std::string& name, size_t frames, int16_t value) {
  return {name, false, 0, ConstantWave(1000, frames, value)};
}

struct RecordingMessages : MessageBoxSink {
  std::vector<std::pair<std::string, std::string>> shown;
  void ShowError(const std::string& caption, const std::string& text) override {
    shown.emplace_back(caption, text);
  }
};

struct SoundThreadFixture : testing::Test {
  ManualAudioDevice device{1000};
  RecordingMessages messages;
  ScratchDir dir;
  TForm1* form = nullptr;

  void MakeForm(const std::vector<SoundDxgWave>& waves) {
    FormServices services;
    services.audio = &device;
    services.messages = &messages;
    form = new TForm1(services);
    Form1 = form;
    WriteBytes(dir.Path() / "sound.dxg", WriteSoundDxg(waves));
    form->DXWaveList1.LoadFromFile((dir.Path() / "sound.dxg").string());
  }
  size_t Playing() { return form->DXSound1.SoundMixer().PlayingCount(); }
  void TearDown() override {
    delete form;
    EXPECT_EQ(tsound::ObjectCount(), 0u);
    ResetGameState();
  }
};

TEST_F(SoundThreadFixture, PlaysTheDrawnWaveAndEndsWithIt) {
  // Names differ in letter case only: they serve as well.
  MakeForm({Wave("MAG0", 10, 1), Wave("Mag1", 10, 2), Wave("mAg2", 10, 3)});
  SetRandomSeed(0);  // the first draw of RandomBelow(3) is 0
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);
  WaitUntil([&] { return Playing() == 1; });
  EXPECT_EQ(device.Pull(9)[0], 1);
  EXPECT_FALSE(SoundThread->Finished());
  device.Pull(1);
  WaitUntil([&] { return SoundThread->Finished(); });
  EXPECT_EQ(tsound::RunningCount(), 0u);
}

TEST_F(SoundThreadFixture, MissingWaveEndsTheThreadSilently) {
  MakeForm({Wave("other", 10, 1)});
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);
  WaitUntil([&] { return SoundThread->Finished(); });
  EXPECT_EQ(Playing(), 0u);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SoundThreadFixture, DroppedFinishedThreadsAreReleasedAtALaterPickUp) {
  MakeForm({Wave("mag0", 5, 1), Wave("mag1", 5, 1), Wave("mag2", 5, 1)});
  for (int pickUp = 1; pickUp <= 3; ++pickUp) {
    SoundThread =
        new tsound(form->DXWaveList1, RandomBelow);  // the game drops the previous one here
    WaitUntil([&] { return Playing() == 1; });
    device.Pull(5);
    WaitUntil([&] { return SoundThread->Finished(); });
  }
  // The first was released by the third pick-up; the second (still in
  // SoundThread while the third started) waits for the next one or shutdown.
  EXPECT_EQ(tsound::ObjectCount(), 2u);
}

TEST_F(SoundThreadFixture, ShutdownWaitsForEverySoundStillPlaying) {
  MakeForm({Wave("mag0", 50, 1), Wave("mag1", 50, 1), Wave("mag2", 50, 1)});
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);  // older: ends after frame 50
  WaitUntil([&] { return Playing() == 1; });
  device.Pull(20);
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);  // newest: ends after frame 70
  WaitUntil([&] { return Playing() == 2; });
  std::atomic<bool> destroyed{false};
  std::thread closer([&] {
    delete form;
    destroyed = true;
  });
  const auto overlap = device.Pull(29);
  EXPECT_EQ(overlap[0], 2);  // both sounds heard together
  EXPECT_FALSE(destroyed);
  device.Pull(20);  // the older sound has ended, the newest has one frame left
  WaitUntil([&] { return tsound::RunningCount() == 1; });
  EXPECT_FALSE(destroyed);
  device.Pull(1);
  closer.join();
  form = nullptr;
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(tsound::RunningCount(), 0u);
  EXPECT_EQ(SoundThread, nullptr);
  EXPECT_FALSE(device.IsOpen());  // the output went only after the sounds ended
}

TEST_F(SoundThreadFixture, ARefusedThreadLeavesTheEarlierSoundsToShutdown) {
  MakeForm({Wave("mag0", 5, 1), Wave("mag1", 5, 1), Wave("mag2", 5, 1)});
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);
  WaitUntil([&] { return Playing() == 1; });
  tsound* const playing = SoundThread;
  SetThreadStartRefused(true);
  EXPECT_THROW(SoundThread = new tsound(form->DXWaveList1, RandomBelow), GameError);
  SetThreadStartRefused(false);
  EXPECT_EQ(SoundThread, playing);
  EXPECT_EQ(tsound::ObjectCount(), 1u);
  device.Pull(5);
  WaitUntil([&] { return SoundThread->Finished(); });
  // TearDown: the form's destruction frees the one object once.
}

// FormCreate in a directory of our choosing, as the game does from where it is started.
struct FormCreateSound : SoundThreadFixture {
  std::filesystem::path before = std::filesystem::current_path();
  void SetUp() override { std::filesystem::current_path(dir.Path()); }
  void TearDown() override {
    SoundThreadFixture::TearDown();
    std::filesystem::current_path(before);
  }
  // Where the game was started, and an installed game's data directory.
  ScratchDir installed;
  std::vector<DataPlace> Places() const {
    return {{"", "where the game was started"}, {installed.Path(), "the installed game's data"}};
  }
  void CreateForm(bool withMessageBox = true) {
    FormServices services;
    services.soundPlaces = Places();
    services.audio = &device;
    if (withMessageBox) services.messages = &messages;
    form = new TForm1(services);
    Form1 = form;
    form->FormCreate();
  }
};

std::string MissingFileMessage(const std::vector<DataPlace>& places) {
  try {
    FindDataFile("sound.dxg", places);
  } catch (const GameError& e) {
    return e.what();
  }
  return "(found)";
}

TEST_F(FormCreateSound, MissingFileIsReportedAndTheGameGoesOnSilently) {
  CreateForm();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, "reveriscape");
  EXPECT_EQ(messages.shown[0].second, MissingFileMessage(Places()));
  EXPECT_EQ(form->DXWaveList1.Count(), 0u);
  SoundThread = new tsound(form->DXWaveList1, RandomBelow);  // a pick-up without waves: silent
  WaitUntil([&] { return SoundThread->Finished(); });
}

TEST_F(FormCreateSound, WithoutAMessageBoxTheFailureGoesToStandardError) {
  testing::internal::CaptureStderr();
  CreateForm(false);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "reveriscape: " + MissingFileMessage(Places()) + "\n");
}

// Started anywhere, an installed game plays its installed sounds.
TEST_F(FormCreateSound, TheBuiltSoundFileHoldsThreeShortOneShotPickUps) {
  std::filesystem::copy_file(std::filesystem::path(REVERISCAPE_BUILD_DIR) / "sound.dxg",
                             installed.Path() / "sound.dxg");
  CreateForm();
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(form->DXWaveList1.Count(), 3u);
  for (const char* name : {"mag0", "mag1", "mag2"}) {
    const TWaveCollectionItem& w = form->DXWaveList1.Find(name);
    EXPECT_FALSE(w.Looped) << name;
    EXPECT_GT(w.Wave.Seconds(), 0.3) << name;
    EXPECT_LT(w.Wave.Seconds(), 1.0) << name;
  }
}

}  // namespace
