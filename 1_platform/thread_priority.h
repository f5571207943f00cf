#pragma once
// Lowering the calling thread to the system's least urgent share of the
// processor, so a background loop never competes with the frames.
enum class LoweredPriority {
  Idle,        // the system's idle class (SCHED_IDLE; THREAD_PRIORITY_IDLE)
  LowestNice,  // the idle class refused: the weakest share of the normal one
  Refused,
};

LoweredPriority LowerCallingThreadToIdle();
