#include "5_shell/scenario/scripted_loop.h"

void ScriptedLoop::BeginPass(uint32_t lagMs) {
  moment_ = now + lagMs;
  passPending_ = true;
  windowPumped_ = false;
}

void ScriptedLoop::PumpEvents() {
  // The window's own events once a pass keep it alive; more would only
  // slow a timedemo down.
  if (window_ && !windowPumped_ && !stopped_) {
    windowPumped_ = true;
    if (!window_->Pump()) stopped_ = true;
  }
  while (!choices_.empty()) {
    const std::function<void()> choice = std::move(choices_.front());
    choices_.pop_front();
    choice();
  }
}

void ScriptedLoop::WaitEvents(int timeoutMs) {
  if (!passPending_ || stopped_) return;
  if (now != moment_) {
    if (window_ && !window_->WaitUntil(moment_)) {
      stopped_ = true;
      return;
    }
    now = moment_;
  }
  // An endless wait in the background: no frame will come in this pass, so
  // its time was all it had. In front, a frame a whole clock turn less a
  // millisecond away (the clock stepped back by one) is still to come.
  if (timeoutMs < 0 && !focused) passPending_ = false;
}

uint32_t ScriptedLoop::MsUntilFrame(uint32_t at) const {
  return passPending_ ? moment_ - at : FrameTimer::kNoFrameDue;
}

void ScriptedLoop::FrameBegan(uint32_t) { passPending_ = false; }
