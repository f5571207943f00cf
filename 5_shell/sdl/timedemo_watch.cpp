/*
 * Passes frames on to the real presenter, noting when each was done, then turns those moments and
 * the CPU readings into figures. Present gathers the raw data; Figures takes the X server's
 * closing reading when it is called, so a late call would count CPU spent after the run.
 * ReportTimedemo prints the figures first, so they survive a failed plot.
 */
#include "5_shell/sdl/timedemo_watch.h"

#include <cstdio>

#include "1_platform/frame_timer.h"
#include "1_platform/printable_text.h"
#include "1_platform/process_cpu.h"
#include "1_platform/sdl/x11_window.h"
#include "5_shell/sdl/sdl_presenter.h"
#include "5_shell/timedemo/frame_time_plot.h"

TimedemoWatch::TimedemoWatch(SdlPresenter& screen, SDL_Window* window)
    : screen_(screen), window_(window), xServerPid_(XServerProcess(window)) {}

bool TimedemoWatch::RestoreIfLost() { return screen_.RestoreIfLost(); }

void TimedemoWatch::Present(const Surface16& backSurface) {
  screen_.Present(backSurface);
  // The game's CPU is cheap to read every frame; the X server's is a file
  // to read, taken at the first frame and once the run is over.
  cpuAtLast_ = ProcessCpuSeconds();
  // Stamped once the screen's Present has returned, so each gap includes the later frame's
  // drawing.
  shown_.push_back(std::chrono::steady_clock::now());
  if (shown_.size() == 1) {
    cpuAtFirst_ = cpuAtLast_;
    xServerCpuAtFirst_ = OtherProcessCpuSeconds(xServerPid_);
  }
}

TimedemoFigures TimedemoWatch::Figures() const {
  TimedemoFigures f;
  f.framesShown = shown_.size();
  // Moments at 0, 10 and 25 ms give gaps of 10 and 15; fewer than two frames give none.
  for (std::size_t i = 1; i < shown_.size(); ++i)
    f.frameMs.push_back(
        std::chrono::duration<double, std::milli>(shown_[i] - shown_[i - 1]).count());
  if (!shown_.empty())
    f.seconds = std::chrono::duration<double>(shown_.back() - shown_.front()).count();
  f.gameCpuSeconds = cpuAtLast_ - cpuAtFirst_;
  const std::optional<double> xServerNow = OtherProcessCpuSeconds(xServerPid_);
  // A difference needs both readings; without them the X server's fields keep their defaults.
  if (xServerCpuAtFirst_ && xServerNow) {
    f.xServerCpuSeconds = *xServerNow - *xServerCpuAtFirst_;
    f.xServerPid = xServerPid_;
    f.xServerName = OtherProcessName(xServerPid_);
  }
  SDL_GetWindowSize(window_, &f.windowWidth, &f.windowHeight);
  f.presentPath = screen_.PathName();
  return f;
}

int ReportTimedemo(const TimedemoFigures& figures, const std::string& plotPath) {
  std::fputs(TimedemoReport(figures).c_str(), stdout);
  if (plotPath.empty()) return 0;
  FrameTimePlot plot;
  plot.title = TimedemoPlotTitle(figures);
  plot.frameMs = figures.frameMs;
  plot.spread = SpreadOf(figures.frameMs);
  plot.paceMs = FrameTimer::kMinFrameSpacingMs;
  const std::string failed = WriteFrameTimePlot(plot, plotPath);
  if (failed.empty()) return 0;
  std::fprintf(stderr, "reveriscape: cannot write the plot '%s': %s\n",
               PrintableText(plotPath).c_str(), failed.c_str());
  return 1;
}
