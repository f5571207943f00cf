// The SDL sound output on SDL's "dummy" driver (no sound card needed): it
// opens, pulls from the mixer, and a play with wait ends; a driver that
// cannot open leaves the game silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "3_sound/sdl/sdl_audio_device.h"
#include "3_sound/wave_list.h"
#include "tests/sound_test_device.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(SdlSound, DummyDriverPlaysAndWaitEnds) {
  AudioDriver driver("dummy");
  SdlAudioDevice device;
  TDXSound sound;
  ASSERT_TRUE(sound.Initialize(&device));
  EXPECT_EQ(sound.SoundMixer().SampleRate(), TDXSound::kWantedRate);
  // 0.2 s at another rate: SDL's device pulls it in real time.
  TWaveCollectionItem item(&sound, "w", false, 0, ConstantWave(22050, 4410, 1000));
  const auto start = std::chrono::steady_clock::now();
  item.Play(true);
  item.Play(false);
  item.Play(false);  // two more playing together, not waited for
  const auto waited = std::chrono::steady_clock::now() - start;
  // Never shorter than the sound less one device block; no upper bound.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  sound.Finalize();
  EXPECT_EQ(sound.SoundMixer().PlayingCount(), 0u);
}

TEST(SdlSound, UnopenableDriverMeansSilence) {
  AudioDriver driver("no_such_driver");
  SdlAudioDevice device;
  TDXSound sound;
  EXPECT_FALSE(sound.Initialize(&device));
  TWaveCollectionItem item(&sound, "w", false, 0, ConstantWave(22050, 22050, 1000));
  item.Play(true);  // returns at once
  EXPECT_FALSE(sound.Initialized());
}

}  // namespace
