#pragma once
// The message loop with idle processing: it runs a frame whenever the
// window is active and the frame is due, serves hand-overs between frames
// and whenever it wakes, and blocks (never spins) while inactive or while
// waiting for the next frame. While frames run, at most one hand-over is
// served between two frames, so the enemy never takes two turns in one
// frame gap; while inactive, every waiting one is served as it comes.
//
// The game in its window, a recording played back and the headless driver
// all run this loop; only its sources differ (the clock, the event source
// whose waits let time pass, and who hands the enemy's turns over).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "1_platform/frame_timer.h"
#include "1_platform/hand_over.h"
#include "1_platform/platform_services.h"

class TApplication {
 public:
  std::string Title;
  HandOverQueue HandOver;

  // The loop's sources; set before Run.
  Clock* clock = nullptr;
  EventSource* events = nullptr;

  // The frame timer that the loop drives, and what one frame does.
  FrameTimer* timer = nullptr;
  std::function<void(int32_t lagCount)> onTimer;
  // Called when the window gains (true) or loses (false) the focus.
  std::function<void(bool active)> onActiveChange;

  // Runs until Terminate; returns then.
  void Run();
  // What Run does before its first pass, for a host whose own loop calls
  // RunOnce (the browser's frames): hand-overs then wake the event source.
  void BeginRun();
  // One pass of the loop: pump, serve, and a frame or a wait. A host that
  // must hand control back at once (a browser's animation callback) passes
  // mayBlock false: the pass then never waits, and a frame not yet due
  // simply comes in a later pass.
  void RunOnce(bool mayBlock = true);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Main thread: work of its own for the loop's next serve, which runs it
  // whatever the frame gap holds (a scenario hands its enemy turns over so,
  // as many in one gap as its script says). Nobody waits for it.
  void Post(std::function<void()> routine) { posted_.push_back(std::move(routine)); }

  // A loop over a new form: the window counts as not yet active (its first
  // pass arms the timer), and work posted for the old one is dropped.
  void ResetLoop();

 private:
  // Serves what the loop may serve now: everything while no frames run,
  // otherwise one routine per frame gap.
  void ServeHandOvers();

  std::atomic<bool> terminated_{false};
  bool wasActive_ = false;
  bool servedInGap_ = false;
  std::deque<std::function<void()>> posted_;
};

// The process's application object. It is never destroyed: a thread that
// still waits on its hand-over when the process ends must find it intact.
extern TApplication& Application;
