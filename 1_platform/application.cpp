#include "1_platform/application.h"

namespace {
union ApplicationStorage {
  ApplicationStorage() : application() {}
  ~ApplicationStorage() {}  // the exit handlers leave the application alone
  TApplication application;
};
ApplicationStorage storage;
}  // namespace

TApplication& Application = storage.application;

void TApplication::BeginRun() {
  if (events) HandOver.SetWakeUp([ev = events] { ev->PostWakeUp(); });
}

void TApplication::Run() {
  BeginRun();
  while (!terminated_) RunOnce();
}

void TApplication::ResetLoop() {
  wasActive_ = false;
  servedInGap_ = false;
  posted_.clear();
}

void TApplication::ServeHandOvers() {
  while (!posted_.empty()) {
    const std::function<void()> routine = std::move(posted_.front());
    posted_.pop_front();
    routine();
  }
  if (!wasActive_ || !timer) {
    HandOver.ServePending();
    return;
  }
  if (!servedInGap_) servedInGap_ = HandOver.Serve(1) > 0;
}

namespace {
int WaitTimeout(uint32_t ms) {
  if (ms == FrameTimer::kNoFrameDue) return -1;
  return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
}
}  // namespace

void TApplication::RunOnce(bool mayBlock) {
  events->PumpEvents();
  ServeHandOvers();
  if (terminated_) return;

  const bool active = events->HasFocus();
  if (active != wasActive_) {
    if (active && timer) timer->Activate(clock->NowMs());
    if (onActiveChange) onActiveChange(active);
  }
  wasActive_ = active;
  if (!active || !timer) {
    // No frames while inactive, and no spinning either: sleep until the
    // window system or a hand-over wakes us. A routine held back for the
    // next frame gap is served first, as no frame will come for it.
    ServeHandOvers();
    if (!mayBlock) return;
    events->WaitEvents(-1);
    ServeHandOvers();
    return;
  }
  const uint32_t now = clock->NowMs();
  const uint32_t untilDue = timer->MsUntilFrameDue(now);
  if (untilDue > 0) {
    if (mayBlock) events->WaitEvents(WaitTimeout(untilDue));
    ServeHandOvers();
    return;
  }
  const int32_t lag = timer->Tick(now);
  if (onTimer) onTimer(lag);
  servedInGap_ = false;  // a new gap begins
  ServeHandOvers();
}
