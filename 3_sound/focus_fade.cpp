/*
 * Scales a stereo block by a level that moves one step per frame toward silent or full, so a ramp
 * carries on from one block into the next.
 */
#include "3_sound/focus_fade.h"

#include <algorithm>
#include <cmath>

void FocusFade::Reset(int sampleRate) {
  // 48000 Hz gives 240 frames; the minimum of 1 keeps the division in Apply defined.
  length_ = std::max(1, int(std::lround(double(std::max(sampleRate, 0)) * kFadeSeconds)));
  level_ = audible_ ? length_ : 0;
}

void FocusFade::Apply(int16_t* out, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    if (audible_ && level_ < length_) ++level_;
    if (!audible_ && level_ > 0) --level_;
    if (level_ == length_) continue;  // full: untouched
    for (int side = 0; side < 2; ++side) {
      int16_t& v = out[2 * i + side];
      v = int16_t(std::lround(double(v) * level_ / length_));
    }
  }
}
