#pragma once
// One short-lived thread per weapon pick-up: it plays a random pick-up
// sound and waits for its end, so the main thread never waits for a sound.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class TDXWaveList;

class tsound final {
 public:
  // Starts the thread at once. The thread calls randomBelow(3) to choose
  // among "mag0".."mag2" of `waves`, which must outlive it (JoinAll).
  tsound(TDXWaveList& waves, int32_t (*randomBelow)(int32_t));
  // Waits until the body has ended (that is, until its sound has ended).
  ~tsound();
  tsound(const tsound&) = delete;
  tsound& operator=(const tsound&) = delete;

  bool Finished() const { return finished_.load(); }

  // Shutdown: waits for every sound thread still running, then releases
  // every thread object the game no longer refers to (all but the newest).
  // Main thread only, before the sound output and the wave list go.
  static void JoinAll();
  // Sound threads whose body has not ended yet.
  static size_t RunningCount();
  // Thread objects that exist (held by the game or waiting to be released).
  static size_t ObjectCount();
  // Threads started since the process began; each makes one random draw.
  static uint64_t StartedCount();

 private:
  void Execute();

  TDXWaveList& waves_;
  int32_t (*randomBelow_)(int32_t);
  std::atomic<bool> finished_{false};
  std::thread thread_;
};
