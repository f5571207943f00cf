#pragma once
// Sounds are heard only while the game's window has the focus. Going silent
// or coming back is a short fade, not a step, which would click; the
// sounds themselves run on underneath, so their waits end on time.
#include <cstddef>
#include <cstdint>

class FocusFade {
 public:
  static constexpr double kFadeSeconds = 0.005;

  // Starts over at `sampleRate`, settled at the current audibility.
  void Reset(int sampleRate);
  void SetAudible(bool audible) { audible_ = audible; }
  bool Audible() const { return audible_; }
  // Scales `frames` interleaved stereo frames in place, fading as it goes.
  void Apply(int16_t* out, size_t frames);

 private:
  bool audible_ = true;
  int length_ = 1;  // frames a whole fade takes
  int level_ = 1;   // 0 (silent) .. length_ (full)
};
