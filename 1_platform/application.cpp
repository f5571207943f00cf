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

void TApplication::ServeHandOvers() {
  if (!wasActive_ || !timer) {
    HandOver.ServePending();
    return;
  }
  if (!servedInGap_) servedInGap_ = HandOver.Serve(1) > 0;
}

void TApplication::RunOnce() {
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
    HandOver.ServePending();
    events->WaitEvents(-1);
    HandOver.ServePending();
    return;
  }
  const uint32_t now = clock->NowMs();
  if (!timer->FrameDue(now)) {
    events->WaitEvents(static_cast<int>(timer->MsUntilFrameDue(now)));
    ServeHandOvers();
    return;
  }
  const int32_t lag = timer->Tick(now);
  if (onTimer) onTimer(lag);
  servedInGap_ = false;  // a new gap begins
  ServeHandOvers();
}
