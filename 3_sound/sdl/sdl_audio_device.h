#pragma once
// The sound card through SDL's own audio: a callback on SDL's audio thread
// pulls every block from the game's mixer, so no playing is ever dropped or
// cut short by another (the mixer adds them all).
#include <cstdint>

#include "3_sound/audio_device.h"

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int Open(int wantedRate, AudioRenderer* renderer) override;
  void Close() override;

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t device_ = 0;
  bool subsystem_ = false;
  AudioRenderer* renderer_ = nullptr;
};
