#include "1_platform/frame_timer.h"

#include "1_platform/rounding.h"

void FrameTimer::Activate(uint32_t now) {
  lastTick_ = now;
  periodStart_ = now;
}

bool FrameTimer::FrameDue(uint32_t now) const {
  return !anyFrame_ || static_cast<uint32_t>(now - lastFrameStart_) >= kMinFrameSpacingMs;
}

uint32_t FrameTimer::MsUntilFrameDue(uint32_t now) const {
  if (FrameDue(now)) return 0;
  return kMinFrameSpacingMs - static_cast<uint32_t>(now - lastFrameStart_);
}

int32_t FrameTimer::Tick(uint32_t now) {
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
    measuredFps_ = static_cast<int32_t>(Round(static_cast<double>(frames_) * 1000.0 / period));
    frames_ = 0;
    periodStart_ = now;
  }
  return static_cast<int32_t>(lag);
}
