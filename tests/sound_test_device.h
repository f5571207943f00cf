#pragma once
// Test stand-ins for the sound card and for sound files: the test pulls
// samples by hand, so a wait lasts exactly as many frames as the test pulls
// and nothing depends on the machine's speed.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "3_sound/audio_device.h"
#include "3_sound/pcm_wave.h"
#include "3_sound/sound_dxg.h"

class ManualAudioDevice : public AudioDevice {
 public:
  explicit ManualAudioDevice(int rate, bool usable = true) : rate_(rate), usable_(usable) {}
  int Open(int /*wantedRate*/, AudioRenderer* renderer) override {
    if (!usable_) return 0;
    std::lock_guard lock(mutex_);
    renderer_ = renderer;
    return rate_;
  }
  // Like a real card: waits for a pull in progress, none runs afterwards.
  void Close() override {
    std::lock_guard lock(mutex_);
    renderer_ = nullptr;
  }
  bool IsOpen() {
    std::lock_guard lock(mutex_);
    return renderer_ != nullptr;
  }

  // What the card would play next: `frames` stereo frames.
  std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    std::lock_guard lock(mutex_);
    if (renderer_) renderer_->Render(out.data(), frames);
    return out;
  }

 private:
  int rate_;
  bool usable_;
  std::mutex mutex_;
  AudioRenderer* renderer_ = nullptr;
};

// A mono wave whose every sample is `value` (or, with ramp, its own index).
inline PcmWave ConstantWave(int rate, size_t frames, int16_t value, bool ramp = false) {
  PcmWave w;
  w.sampleRate = rate;
  w.channels = 1;
  w.bitsPerSample = 16;
  for (size_t i = 0; i < frames; ++i) w.samples.push_back(ramp ? int16_t(i) : value);
  return w;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh directory under the system's temporary directory, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("reveriscape_sound_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Spins (yielding) until `done` holds: waits for another thread to reach a
// state, never for an amount of time.
template <typename Pred>
void WaitUntil(Pred done) {
  while (!done()) std::this_thread::yield();
}
