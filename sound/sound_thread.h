#pragma once
// One short-lived thread per weapon pick-up: it plays a random pick-up
// sound and waits for its end, so the main thread never waits for a sound.
// (Placeholder until the sound effects land.)
class tsound {
 public:
  tsound() {}
  ~tsound() {}
  // Waits for every sound thread still running (shutdown).
  static void JoinAll() {}
};
