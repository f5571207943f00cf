#include "3_sound/peak_limiter.h"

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
  dipped_ = 0;
  total_ = double(history_.size());
}

void PeakLimiter::Process(const int32_t* sum, size_t frames, int16_t* out) {
  const size_t total = frames + lookahead_;
  need_.resize(total);
  for (size_t i = 0; i < total; ++i) {
    const int32_t peak = std::max(std::abs(sum[2 * i]), std::abs(sum[2 * i + 1]));
    need_[i] = peak > kCeiling ? double(kCeiling) / double(peak) : 1.0;
  }
  const bool quiet = std::all_of(need_.begin(), need_.end(), [](double n) { return n == 1.0; });
  if (quiet && held_ == 1.0 && dipped_ == 0) {
    // Nothing loud ahead and fully recovered: the usual case, and silence.
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = int16_t(sum[i]);
    return;
  }
  const double span = double(history_.size());
  // The lowest need of each window [i, i + Lookahead()], as a queue of
  // frames whose needs rise from front to back.
  window_.clear();
  size_t front = 0;
  auto enter = [&](size_t j) {
    while (window_.size() > front && need_[window_.back()] >= need_[j]) window_.pop_back();
    window_.push_back(j);
  };
  for (size_t j = 0; j < lookahead_; ++j) enter(j);
  for (size_t i = 0; i < frames; ++i) {
    enter(i + lookahead_);
    while (window_[front] < i) ++front;
    // The target holds the lowest gain of the next Lookahead() frames and
    // rises back toward 1 no faster than the release lets it.
    held_ = std::min(need_[window_[front]], 1.0 - (1.0 - held_) * release_);
    if (held_ > 1.0 - 1e-6) held_ = 1.0;  // recovered: exactly transparent again
    dipped_ += int(held_ < 1.0) - int(history_[next_] < 1.0);
    total_ += held_ - history_[next_];
    if (dipped_ == 0) total_ = span;  // no rounding left behind once recovered
    history_[next_] = held_;
    next_ = (next_ + 1) % history_.size();
    // Averaging the last Lookahead()+1 targets turns each dip into a ramp
    // that has reached its depth by the time the loud frame is out. A sound
    // that started since the last block was not foreseen; the direct need
    // then caps the gain until the ramp catches up.
    const double gain = std::min(total_ / span, need_[i]);
    for (int side = 0; side < 2; ++side) {
      const int32_t v = sum[2 * i + side];
      out[2 * i + side] = gain >= 1.0 ? int16_t(v) : int16_t(std::lround(double(v) * gain));
    }
  }
}
