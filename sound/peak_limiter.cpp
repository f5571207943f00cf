#include "sound/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kLookaheadSeconds = 0.002;
constexpr double kReleaseSeconds = 0.08;
}  // namespace

void PeakLimiter::Reset(int sampleRate) {
  const double rate = sampleRate > 0 ? double(sampleRate) : 1.0;
  lookahead_ = std::max<size_t>(1, size_t(std::lround(rate * kLookaheadSeconds)));
  release_ = std::exp(-1.0 / (rate * kReleaseSeconds));
  held_ = 1;
  history_.assign(lookahead_ + 1, 1.0);
  next_ = 0;
}

void PeakLimiter::Process(const int32_t* sum, size_t frames, int16_t* out) {
  const size_t total = frames + lookahead_;
  need_.resize(total);
  for (size_t i = 0; i < total; ++i) {
    const int32_t peak = std::max(std::abs(sum[2 * i]), std::abs(sum[2 * i + 1]));
    need_[i] = peak > kCeiling ? double(kCeiling) / double(peak) : 1.0;
  }
  const double span = double(history_.size());
  for (size_t i = 0; i < frames; ++i) {
    // The target holds the lowest gain of the next Lookahead() frames and
    // rises back toward 1 no faster than the release lets it.
    const double lowest = *std::min_element(need_.begin() + i, need_.begin() + i + lookahead_ + 1);
    held_ = std::min(lowest, 1.0 - (1.0 - held_) * release_);
    if (held_ > 1.0 - 1e-6) held_ = 1.0;  // recovered: exactly transparent again
    history_[next_] = held_;
    next_ = (next_ + 1) % history_.size();
    // Averaging the last Lookahead()+1 targets turns each dip into a ramp
    // that has reached its depth by the time the loud frame is out. A sound
    // that started since the last block was not foreseen; the direct need
    // then caps the gain until the ramp catches up.
    double average = 0;
    for (double h : history_) average += h;
    const double gain = std::min(average / span, need_[i]);
    for (int side = 0; side < 2; ++side) {
      const int32_t v = sum[2 * i + side];
      out[2 * i + side] = gain >= 1.0 ? int16_t(v) : int16_t(std::lround(double(v) * gain));
    }
  }
}
