#include "shell/platform/application.h"

TApplication Application;

void TApplication::Run() {
  if (events) HandOver.SetWakeUp([ev = events] { ev->PostWakeUp(); });
  while (!terminated_) RunOnce();
}

void TApplication::RunOnce() {
  events->PumpEvents();
  HandOver.ServePending();
  if (terminated_) return;

  const bool active = events->HasFocus();
  if (active != wasActive_) {
    if (active && timer) timer->Activate(clock->NowMs());
    if (onActiveChange) onActiveChange(active);
  }
  wasActive_ = active;
  if (!active || !timer) {
    // No frames while inactive, and no spinning either: sleep until the
    // window system or a hand-over wakes us.
    events->WaitEvents(-1);
    HandOver.ServePending();
    return;
  }
  const uint32_t now = clock->NowMs();
  if (!timer->FrameDue(now)) {
    events->WaitEvents(static_cast<int>(timer->MsUntilFrameDue(now)));
    HandOver.ServePending();
    return;
  }
  const int32_t lag = timer->Tick(now);
  if (onTimer) onTimer(lag);
  HandOver.ServePending();
}
