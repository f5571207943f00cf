// How fast the enemy is paced while the frame loop runs: the real message
// loop, frame timer and AI thread (at its idle priority), a window that
// always has focus and no picture on screen. Prints turns and frames per
// second. Usage: reveriscape_enemy_pace [seconds]
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "1_platform/application.h"
#include "2_world/game_state.h"
#include "4_units/ai_thread.h"
#include "4_units/enemy_turn.h"
#include "5_shell/main_form.h"

namespace {

class SteadyClock : public Clock {
 public:
  uint32_t NowMs() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
  }
};

// A focused window whose only messages are the hand-overs' wake-ups.
class FocusedEvents : public EventSource {
 public:
  void PumpEvents() override {
    std::lock_guard lock(mutex_);
    wakeUps_ = 0;
  }
  void WaitEvents(int timeoutMs) override {
    std::unique_lock lock(mutex_);
    auto woken = [this] { return wakeUps_ > 0; };
    if (timeoutMs < 0)
      woken_.wait(lock, woken);
    else if (!woken_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken))
      return;
    --wakeUps_;
  }
  void PostWakeUp() override {
    {
      std::lock_guard lock(mutex_);
      ++wakeUps_;
    }
    woken_.notify_all();
  }
  bool HasFocus() override { return true; }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakeUps_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 3.0;
  SteadyClock clock;
  FocusedEvents events;
  // The hand-over wakes the loop from the AI thread's first turn on.
  Application.clock = &clock;
  Application.events = &events;
  Application.HandOver.SetWakeUp([&] { events.PostWakeUp(); });

  long turns = 0, frames = 0, turnsSinceFrame = 0, mostTurnsBetweenFrames = 0;
  FormServices services;
  services.clock = &clock;
  services.events = &events;
  services.loadSounds = false;
  // The game as it starts, its AI thread counting the turns it hands over.
  services.enemyTurn = [&] {
    ++turns;
    ++turnsSinceFrame;
    RunEnemyTurn();
  };
  ResetGameState();
  auto form = std::make_unique<TForm1>(services);
  form->FormCreate();
  form->Show();

  Application.timer = &form->DXTimer1;
  Application.onTimer = [&](int32_t lag) {
    form->DXTimer1Timer(lag);
    ++frames;
    mostTurnsBetweenFrames = std::max(mostTurnsBetweenFrames, turnsSinceFrame);
    turnsSinceFrame = 0;
  };

  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Application.RunOnce();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto priority = static_cast<int>(AIThread->Priority());

  form.reset();  // closes the hand-over and stops the thread before the sprites go
  Application.HandOver.SetWakeUp(nullptr);
  Application.onTimer = nullptr;
  Application.timer = nullptr;

  std::printf("%.2f s: %ld enemy turns (%.1f per second), %ld frames (%.1f per second)\n", elapsed,
              turns, turns / elapsed, frames, frames / elapsed);
  std::printf("most turns between two frames: %ld; thread priority: %s\n", mostTurnsBetweenFrames,
              priority == 1   ? "SCHED_IDLE"
              : priority == 2 ? "nice 19"
                              : "normal");
  return 0;
}
