#pragma once
// The frame timer's arithmetic: LagCount from a 32-bit millisecond clock,
// the measured frame rate, resuming after inactivity, and the pacing that
// keeps frames at least 10 ms apart so the hero's per-frame speed does not
// depend on how fast the machine is.
#include <cstdint>

// When frames may begin, where the machine's own pace does not decide it: a
// scenario puts each frame at the moment its script gives.
class FramePace {
 public:
  virtual ~FramePace() = default;
  // Milliseconds from now until the next frame may begin: 0 for now, or
  // FrameTimer::kNoFrameDue while none is coming.
  virtual uint32_t MsUntilFrame(uint32_t now) const = 0;
  virtual void FrameBegan(uint32_t now) = 0;
};

class FrameTimer {
 public:
  static constexpr uint32_t kMinFrameSpacingMs = 10;
  static constexpr uint32_t kNoFrameDue = UINT32_MAX;

  // Null (the start): frames at least kMinFrameSpacingMs apart.
  void SetPace(FramePace* pace) { pace_ = pace; }

  // Arms the timer: last tick and rate-period start are set to now.
  void Activate(uint32_t now);

  // Whether a frame may start at now (at least kMinFrameSpacingMs since
  // the previous frame began, or when the pace says), and how long to wait
  // otherwise.
  bool FrameDue(uint32_t now) const;
  uint32_t MsUntilFrameDue(uint32_t now) const;

  // One frame at now: returns its LagCount (>= 1) and updates the rate.
  int32_t Tick(uint32_t now);

  int32_t MeasuredFps() const { return measuredFps_; }
  // The clock at the latest frame or activation.
  uint32_t LastTick() const { return lastTick_; }
  int32_t FramesInPeriod() const { return frames_; }

 private:
  FramePace* pace_ = nullptr;
  uint32_t lastTick_ = 0;
  uint32_t periodStart_ = 0;
  uint32_t lastFrameStart_ = 0;
  bool anyFrame_ = false;
  int32_t frames_ = 0;
  int32_t measuredFps_ = 0;
};
