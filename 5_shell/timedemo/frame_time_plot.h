#pragma once
// A timedemo's frame times as a picture a player can read: one point per
// frame (frame number across, milliseconds up), the 10 ms pace of play, the
// median and the 99th percentile marked, and a title saying what was run
// (the window's size, the way frames reached the screen). An SVG file, so
// any browser shows it.
#include <string>
#include <vector>

#include "5_shell/timedemo/frame_time_spread.h"

struct FrameTimePlot {
  std::string title;
  std::vector<double> frameMs;
  FrameTimeSpread spread;
  double paceMs = 10;
};

std::string FrameTimePlotSvg(const FrameTimePlot& plot);

// Writes the picture to path: empty, or the reason it could not be written.
std::string WriteFrameTimePlot(const FrameTimePlot& plot, const std::string& path);
