#include "3_sound/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "3_sound/sdl/alsa_messages.h"

SdlAudioDevice::~SdlAudioDevice() { Close(); }

int SdlAudioDevice::Open(int wantedRate, AudioRenderer* renderer) {
  Close();
  if (!renderer) return 0;
  // No sound card, no driver, or a busy device: the game runs silently.
  // What ALSA says meanwhile stays off the terminal; one line of ours
  // stands for it when it came to no sound.
  const AlsaMessages alsa;
  const auto silent = [&] {
    const std::string why = alsa.Last();
    if (!why.empty())
      std::fprintf(stderr, "reveriscape: no sound device (ALSA: %s); the game plays silently\n",
                   why.c_str());
    return 0;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent();
  subsystem_ = true;
  renderer_ = renderer;
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms at 44.1 kHz
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants, so the
  // mixer always sees 16-bit stereo at the rate it asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Close();
    return silent();
  }
  SDL_PauseAudioDevice(device_, 0);
  return have.freq;
}

void SdlAudioDevice::Close() {
  // Closing waits for a running callback to finish; none runs after it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  renderer_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const size_t frames = size_t(length) / (2 * sizeof(int16_t));
  device->renderer_->Render(reinterpret_cast<int16_t*>(stream), frames);
}
