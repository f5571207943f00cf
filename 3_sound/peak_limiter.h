#pragma once
// The last stage of the mix: pick-up sounds each peak near -3 dBFS, so two
// or more of them at once would overflow 16 bits. Below the ceiling the mix
// passes untouched (a single sound sounds exactly as made); above it the
// gain dips smoothly just before the loud part and recovers slowly after,
// so however many sounds overlap, nothing is clipped.
#include <cstddef>
#include <cstdint>
#include <vector>

class PeakLimiter {
 public:
  // Highest sample value the output ever reaches: about -1 dBFS, leaving
  // room for the card's own resampling.
  static constexpr int32_t kCeiling = 29200;

  // Starts over for an output running at `sampleRate`.
  void Reset(int sampleRate);
  // How many frames past the block it wants to see: the mixer can look
  // ahead into the sounds already playing, so the dip costs no delay.
  size_t Lookahead() const { return lookahead_; }

  // `sum` holds frames + Lookahead() interleaved stereo frames (the block,
  // then what follows it); writes the block, limited, to `out`.
  void Process(const int32_t* sum, size_t frames, int16_t* out);

 private:
  size_t lookahead_ = 1;
  double release_ = 0;           // per-frame factor of the distance the gain has left to 1
  double held_ = 1;              // the gain target of the newest frame, after release
  std::vector<double> history_;  // the last Lookahead()+1 targets, a ring
  size_t next_ = 0;
  int dipped_ = 0;              // how many of them are below 1
  double total_ = 0;            // their sum
  std::vector<double> need_;    // scratch: the gain each frame needs on its own
  std::vector<size_t> window_;  // scratch: frames of need_, see Process
};
