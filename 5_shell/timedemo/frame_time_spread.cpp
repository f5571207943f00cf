#include "5_shell/timedemo/frame_time_spread.h"

#include <algorithm>

FrameTimeSpread SpreadOf(std::vector<double> frameMs) {
  FrameTimeSpread s;
  s.frames = frameMs.size();
  if (frameMs.empty()) return s;
  std::sort(frameMs.begin(), frameMs.end());
  const std::size_t n = frameMs.size();
  s.medianMs = n % 2 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) / 2;
  // The smallest time that at least 99 % of the frames do not exceed.
  // Whole numbers, so that 99 % of 200 frames is exactly 198.
  const std::size_t rank = (99 * n + 99) / 100;
  s.p99Ms = frameMs[rank - 1];
  s.worstMs = frameMs.back();
  return s;
}
