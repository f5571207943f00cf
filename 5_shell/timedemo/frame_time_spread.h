#pragma once
// How a timedemo's frame times spread: the typical frame (median), the slow
// ones a player notices (the 99th percentile) and the worst.
#include <cstddef>
#include <vector>

struct FrameTimeSpread {
  std::size_t frames = 0;  // 0: nothing was timed, and every figure is 0
  double medianMs = 0;
  double p99Ms = 0;  // nearest rank: no more than 1 % of the frames are slower
  double worstMs = 0;
};

FrameTimeSpread SpreadOf(std::vector<double> frameMs);
