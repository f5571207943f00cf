// The SDL sound output on SDL's "dummy" driver (no sound card needed): it
// opens, pulls from the mixer, and a play with wait ends; a driver that
// cannot open leaves the game silent, and when ALSA finds no card it says
// so in one line of the game's, not in ALSA's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "3_sound/sdl/sdl_audio_device.h"
#include "3_sound/wave_list.h"
#include "tests/sound_test_device.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class AudioDriver : public ScopedEnv {
 public:
  explicit AudioDriver(const char* name) : ScopedEnv("SDL_AUDIODRIVER", name) {}
};

// What the process writes to its standard error meanwhile.
template <typename Work>
std::string StandardErrorOf(Work work) {
  std::fflush(stderr);
  std::string path = ::testing::TempDir() + "reveriscape_stderr.XXXXXX";
  const int file = mkstemp(path.data());
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  work();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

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

// ALSA with a configuration that names no device at all, as on a machine
// without a sound card (and the same on one with a card).
TEST(SdlSound, AlsaWithoutADeviceIsOneLineOfOursNotAlsasOwn) {
  AudioDriver driver("alsa");
  const std::string config = ::testing::TempDir() + "reveriscape_empty_asound.conf";
  std::ofstream(config) << "# no devices\n";
  ScopedEnv alsaConfig("ALSA_CONFIG_PATH", config);
  SdlAudioDevice device;
  TDXSound sound;
  bool opened = true;
  const std::string said = StandardErrorOf([&] { opened = sound.Initialize(&device); });
  std::remove(config.c_str());
  if (said.empty() && !opened) GTEST_SKIP() << "SDL has no ALSA driver here";
  EXPECT_FALSE(opened);
  EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
  EXPECT_EQ(said.rfind("reveriscape: no sound device (ALSA: ", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
}

}  // namespace
