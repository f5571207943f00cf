#pragma once
// The sound card as the game sees it: something that, once opened, keeps
// asking for the next block of 16-bit stereo samples. The mixer answers
// those requests, so everything about what plays and when it ends lives in
// the core and runs headless; the SDL side only moves the samples.
#include <cstddef>
#include <cstdint>

// Produces the next frames of output (called from the device's own thread).
class AudioRenderer {
 public:
  virtual ~AudioRenderer() = default;
  // Fills `frames` stereo frames (2 * frames interleaved samples).
  virtual void Render(int16_t* out, size_t frames) = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Opens the output for 16-bit stereo near `wantedRate` Hz and starts
  // pulling from `renderer`. Returns the rate the device really runs at, or
  // 0 when there is no usable device (the game then stays silent).
  virtual int Open(int wantedRate, AudioRenderer* renderer) = 0;
  // Stops pulling; once it returns no Render call runs any more.
  virtual void Close() = 0;
};
