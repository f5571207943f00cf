/*
 * Turns a finished timedemo's figures into a block of text lines and a one-line title. Both give
 * rates only when there is at least one frame interval and a time above zero, so neither divides
 * by zero.
 */
#include "5_shell/timedemo/timedemo_report.h"

#include <cstdio>

#include "5_shell/timedemo/frame_time_spread.h"

namespace {
// The text is cut at 255 characters, but the newline is added afterwards, so even a cut line ends
// properly.
std::string Line(const char* format, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  return std::string("timedemo: ") + buf + "\n";
}

std::string Window(const TimedemoFigures& f) {
  return std::to_string(f.windowWidth) + " x " + std::to_string(f.windowHeight);
}
}  // namespace

std::string TimedemoReport(const TimedemoFigures& f) {
  const std::string window =
      Line("window %s, present path: %s", Window(f).c_str(), f.presentPath.c_str());
  // Rates count intervals, not frames shown: 100 intervals over 2 s give 50.0 frames per second,
  // and 0.5 s of CPU over them gives 5.000 ms each.
  const double timed = static_cast<double>(f.frameMs.size());
  if (f.frameMs.empty() || f.seconds <= 0)
    return Line("%zu frame%s shown, too few to time", f.framesShown,
                f.framesShown == 1 ? "" : "s") +
           window;
  const FrameTimeSpread s = SpreadOf(f.frameMs);
  std::string out = Line(
      "%zu frames in %.3f s, %.1f frames per second, %.3f ms CPU per frame (the game, all "
      "threads)",
      f.framesShown, f.seconds, timed / f.seconds, f.gameCpuSeconds * 1000 / timed);
  out += Line("frame times: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms", s.medianMs,
              s.p99Ms, s.worstMs);
  if (f.xServerCpuSeconds)
    out += Line("X server: %.3f ms CPU per frame (%s, pid %d)", *f.xServerCpuSeconds * 1000 / timed,
                f.xServerName.empty() ? "?" : f.xServerName.c_str(), f.xServerPid);
  else
    out += "timedemo: X server: not readable\n";
  return out + window;
}

std::string TimedemoPlotTitle(const TimedemoFigures& f) {
  // Stays empty when nothing can be timed, so the title then ends with the present path.
  char fps[32] = "";
  if (!f.frameMs.empty() && f.seconds > 0)
    std::snprintf(fps, sizeof fps, ", %.0f frames per second",
                  static_cast<double>(f.frameMs.size()) / f.seconds);
  return "reveriscape timedemo: " + Window(f) + ", " + f.presentPath + fps;
}
