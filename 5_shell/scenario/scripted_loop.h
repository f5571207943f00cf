#pragma once
// What the game's message loop runs on in a scenario: a clock that moves
// only while the loop waits, and then exactly to the moment the script
// gives; a window whose focus and menu choices the script sets; and the
// pace that lets one frame begin at each of the script's moments (lags of
// 0 or 7 ms included) and none in between. The loop's own rules (no frames
// in the background, activation re-arms the timer, hand-overs between
// frames) apply unchanged.
#include <cstdint>
#include <deque>
#include <functional>

#include "1_platform/frame_timer.h"
#include "1_platform/platform_services.h"

// What a run in a real window adds: it keeps the window alive, paces the
// run, and may end it early.
class ScenarioWindow {
 public:
  virtual ~ScenarioWindow() = default;
  // When the loop takes its events, once a pass; false: the player ended
  // the run.
  virtual bool Pump() = 0;
  // While the loop waits for the scenario's clock to reach moment; false:
  // the player ended the run.
  virtual bool WaitUntil(uint32_t moment) = 0;
};

class ScriptedLoop : public Clock, public EventSource, public FramePace {
 public:
  explicit ScriptedLoop(ScenarioWindow* window = nullptr) : window_(window) {}

  uint32_t now = 0;  // the scenario's clock
  bool focused = true;

  // One pass: lagMs go by in the loop's next wait, then a frame begins if
  // the window is in front. The pass is over once its frame has begun, or,
  // in the background, once its time has gone by.
  void BeginPass(uint32_t lagMs);
  bool PassPending() const { return passPending_; }

  // A click on a menu item, dispatched when the loop next takes its events.
  void PostChoice(std::function<void()> choice) { choices_.push_back(std::move(choice)); }

  // The window ended the run.
  bool Stopped() const { return stopped_; }

  uint32_t NowMs() override { return now; }
  void PumpEvents() override;
  // Returns at once: with the clock at the pass's moment when a pass waits
  // for it, else unchanged (the script's next line comes first).
  void WaitEvents(int timeoutMs) override;
  void PostWakeUp() override {}
  bool HasFocus() override { return focused; }

  uint32_t MsUntilFrame(uint32_t at) const override;
  void FrameBegan(uint32_t at) override;

 private:
  ScenarioWindow* window_;
  std::deque<std::function<void()>> choices_;
  uint32_t moment_ = 0;
  bool passPending_ = false;
  bool stopped_ = false;
  bool windowPumped_ = false;
};
