#pragma once
// Stand-ins for the window system's keyboard and message queue that the
// headless tests share.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "1_platform/platform_services.h"

// A keyboard whose held keys the test sets, as Windows virtual-key codes.
class HeldKeys : public KeyboardSource {
 public:
  std::set<int> held;
  void ReadKeys(uint8_t (&table)[256]) override {
    for (int vk : held) table[vk] = 0x80;
  }
};

// A message queue that never has a message; the game's window is the
// active one unless the test says otherwise.
class FocusedEvents : public EventSource {
 public:
  bool focused = true;
  void PumpEvents() override {}
  void WaitEvents(int) override {}
  void PostWakeUp() override {}
  bool HasFocus() override { return focused; }
};

// Wake-ups posted from any thread and counted until a wait takes one: like
// a posted message, a wake-up that comes before the wait is not lost.
class PostedWakeUps {
 public:
  void Post() {
    {
      std::lock_guard lock(mutex_);
      ++waiting_;
    }
    posted_.notify_all();
  }
  // Takes one wake-up, waiting for it as long as it takes.
  void Take() {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return waiting_ > 0; });
    --waiting_;
  }
  // Takes one wake-up if one comes within `limit`; false when none did.
  bool TakeWithin(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, limit, [this] { return waiting_ > 0; })) return false;
    --waiting_;
    return true;
  }
  // Drops the wake-ups waiting, as pumping the queue dispatches them.
  void Clear() {
    std::lock_guard lock(mutex_);
    waiting_ = 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  int waiting_ = 0;
};
