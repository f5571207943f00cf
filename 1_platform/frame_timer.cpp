/*
 * Spaces frames and measures their rate on a 32-bit millisecond clock, with a FramePace deciding
 * the spacing instead where one is set. Tick does not check the spacing itself, so FrameDue must
 * be asked first.
 */
#include "1_platform/frame_timer.h"

#include "1_platform/rounding.h"

void FrameTimer::Activate(uint32_t now) {
  lastTick_ = now;
  periodStart_ = now;
}

bool FrameTimer::FrameDue(uint32_t now) const { return MsUntilFrameDue(now) == 0; }

uint32_t FrameTimer::MsUntilFrameDue(uint32_t now) const {
  if (pace_) return pace_->MsUntilFrame(now);
  const uint32_t since = now - lastFrameStart_;
  if (!anyFrame_ || since >= kMinFrameSpacingMs) return 0;
  return kMinFrameSpacingMs - since;
}

int32_t FrameTimer::Tick(uint32_t now) {
  if (pace_) pace_->FrameBegan(now);
  anyFrame_ = true;
  lastFrameStart_ = now;
  const uint32_t elapsed = now - lastTick_;  // unsigned: the clock's wrap is harmless
  lastTick_ = now;
  int64_t lag = elapsed;
  if (lag < 1) lag = 1;
  if (lag > INT32_MAX) lag = INT32_MAX;
  ++frames_;
  uint32_t period = now - periodStart_;
  if (period < 1) period = 1;
  if (period >= 1000) {
    // Divided by the real length of the period: 50 frames in 1250 ms read 40.
    measuredFps_ = static_cast<int32_t>(Round(static_cast<double>(frames_) * 1000.0 / period));
    frames_ = 0;
    periodStart_ = now;
  }
  return static_cast<int32_t>(lag);
}
