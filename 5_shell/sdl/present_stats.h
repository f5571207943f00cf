#pragma once
// With REVERISCAPE_FRAME_STATS set, the game tells standard error when its
// first picture reached the screen (wall-clock nanoseconds, for measuring
// start-up from outside; the picture the window shows before its first
// frame runs counts) and, once a second, how many frames it presented.
// Nothing is printed otherwise; the rules of play never see it.
#include <cstdint>
#include <string>

class PresentStats {
 public:
  explicit PresentStats(std::string path);
  void Presented();

 private:
  bool enabled_;
  std::string path_;
  bool first_ = true;
  uint32_t periodStart_ = 0;
  int frames_ = 0;
};
