#pragma once
// What a timedemo tells at its end, one figure to a line: how fast the
// frames came and how evenly, what they cost in CPU (the game's and the X
// server's, which does part of each frame's work), and the window they
// were shown in. The plot's title says the same in brief.
#include <optional>
#include <string>
#include <vector>

struct TimedemoFigures {
  std::size_t framesShown = 0;
  // Between one frame reaching the screen and the next.
  std::vector<double> frameMs;
  double seconds = 0;         // from the first frame on the screen to the last
  double gameCpuSeconds = 0;  // every thread of the game, over those seconds
  // The X server's CPU over the same time, where it can be read.
  std::optional<double> xServerCpuSeconds;
  std::string xServerName;
  int xServerPid = 0;
  int windowWidth = 0, windowHeight = 0;
  std::string presentPath;  // "window surface", "renderer opengl", ...
};

// The lines, each starting "timedemo: ".
std::string TimedemoReport(const TimedemoFigures& figures);

std::string TimedemoPlotTitle(const TimedemoFigures& figures);
