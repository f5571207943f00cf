/*
 * Builds each output frame by blending the two input frames around its position in time, and feeds
 * a mono sample to both sides.
 */
#include "3_sound/mix_clip.h"

#include <cmath>

MixClip ConvertForMixer(const PcmWave& wave, int outputRate) {
  MixClip clip;
  clip.sampleRate = outputRate;
  const size_t inFrames = wave.FrameCount();
  if (inFrames == 0 || wave.sampleRate <= 0 || outputRate <= 0) return clip;
  const int ch = wave.channels;
  auto sample = [&](size_t frame, int side) {
    return double(wave.samples[frame * ch + (ch == 2 ? side : 0)]);
  };
  // Same length in time: the last output frame is the last input frame.
  const size_t outFrames =
      size_t(std::ceil(double(inFrames) * double(outputRate) / double(wave.sampleRate)));
  // Input frames per output frame: 22050 Hz to 44100 Hz gives 0.5, so 3 frames become 6. The last
  // one sits at 2.5, past the final input frame, where a and b are both 2 and that sample repeats.
  const double step = double(wave.sampleRate) / double(outputRate);
  clip.samples.resize(outFrames * 2);
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = double(i) * step;
    size_t a = size_t(pos);
    if (a >= inFrames) a = inFrames - 1;
    const size_t b = a + 1 < inFrames ? a + 1 : a;
    const double t = pos - double(a) > 1.0 ? 1.0 : pos - double(a);
    for (int side = 0; side < 2; ++side) {
      const double v = sample(a, side) + (sample(b, side) - sample(a, side)) * t;
      clip.samples[i * 2 + side] = int16_t(std::lround(v));
    }
  }
  return clip;
}
