#pragma once
// A wave made ready to play: 16-bit stereo at the output's rate, so the
// mixer only adds samples.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "3_sound/pcm_wave.h"

struct MixClip {
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved left, right
  size_t FrameCount() const { return samples.size() / 2; }
};

// Resamples (linearly) and widens mono to stereo.
MixClip ConvertForMixer(const PcmWave& wave, int outputRate);
