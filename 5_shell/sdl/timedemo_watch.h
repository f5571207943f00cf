#pragma once
// What --timedemo watches while the recording runs as fast as the window
// allows: each frame's moment on the screen and the CPU spent from the
// first frame to the last, by the game (every thread) and by the X server
// when it can be read. Sits between the game and the screen.
#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "1_platform/platform_services.h"
#include "5_shell/timedemo/timedemo_report.h"

class SdlPresenter;

class TimedemoWatch : public Presenter {
 public:
  TimedemoWatch(SdlPresenter& screen, SDL_Window* window);

  bool RestoreIfLost() override;
  void Present(const Surface16& backSurface) override;

  // Once the run is over.
  TimedemoFigures Figures() const;

 private:
  using Moment = std::chrono::steady_clock::time_point;
  SdlPresenter& screen_;
  SDL_Window* window_;
  int xServerPid_;
  std::vector<Moment> shown_;
  double cpuAtFirst_ = 0, cpuAtLast_ = 0;
  std::optional<double> xServerCpuAtFirst_;
};

// The figures on standard output and, with a plot path, the plot: the exit
// status, 0, or 1 when the plot could not be written (said on standard error).
int ReportTimedemo(const TimedemoFigures& figures, const std::string& plotPath);
