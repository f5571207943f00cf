#pragma once
// The sound output and the named waves loaded from "sound.dxg".
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "3_sound/audio_device.h"
#include "3_sound/mixer.h"
#include "3_sound/pcm_wave.h"

// The sound output: opened on the device once, at form load. Without a
// usable device it stays uninitialised and every play returns at once.
class TDXSound {
 public:
  TDXSound() = default;
  ~TDXSound();
  TDXSound(const TDXSound&) = delete;
  TDXSound& operator=(const TDXSound&) = delete;

  // False (and no message) when there is no device or it cannot be opened.
  bool Initialize(AudioDevice* device);
  // Stops the device; every waiting play returns.
  void Finalize();
  bool Initialized() const { return mixer_.Running(); }
  Mixer& SoundMixer() { return mixer_; }

  static constexpr int kWantedRate = 44100;

 private:
  AudioDevice* device_ = nullptr;
  Mixer mixer_;
};

class TWaveCollectionItem {
 public:
  TWaveCollectionItem(TDXSound* sound, std::string name, bool looped, int maxPlayingCount,
                      PcmWave wave);
  TWaveCollectionItem(const TWaveCollectionItem&) = delete;
  TWaveCollectionItem& operator=(const TWaveCollectionItem&) = delete;

  const std::string Name;
  const bool Looped;
  const int MaxPlayingCount;  // 0: no limit
  const PcmWave Wave;

  // Starts one playing from the beginning beside every other playing. With
  // `wait` the call returns when this playing has ended (a looped wave
  // returns at once); without a running output it returns at once.
  void Play(bool wait);
  // Converts the wave for the running output (done by the list's load).
  void Prepare();

 private:
  std::shared_ptr<const MixClip> PreparedClip();

  TDXSound* sound_;
  std::mutex prepareMutex_;
  std::shared_ptr<const MixClip> clip_;
};

class TDXWaveList {
 public:
  explicit TDXWaveList(TDXSound* sound) : sound_(sound) {}

  // Replaces the list with the waves of the file; prepares them when the
  // output runs. On failure the list is left as it was.
  void LoadFromFile(const std::string& fileName);
  // The wave of that name, letter case ignored; fails with "Wave '%s' not found".
  TWaveCollectionItem& Find(std::string_view name);
  size_t Count() const { return items_.size(); }
  TWaveCollectionItem& Item(size_t index) { return *items_.at(index); }

 private:
  TDXSound* sound_;
  std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
};
