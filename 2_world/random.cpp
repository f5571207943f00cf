/*
 * Draws the process's random numbers from one seed, counting each draw and reseed as a step under
 * one mutex. During a replay a side thread does not step the seed itself: it waits, while the main
 * thread's draws and reseeds make the planned steps and queue their seeds for it. The main thread
 * is whichever one last set the observer or began a plan.
 */
#include "2_world/random.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
std::mutex g_random_mutex;
uint32_t g_seed = 0;
uint64_t g_steps = 0;

uint32_t CounterLow32() {
  auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ns));
}
std::function<uint32_t()> g_reseed_source = CounterLow32;

// Who the main thread is, for telling side draws apart.
std::thread::id g_main_thread;
std::function<void(uint64_t)> g_side_observer;

struct SidePlan {
  bool active = false;
  std::deque<uint64_t> due;    // steps still to be made for side draws
  std::deque<uint32_t> ready;  // seeds of steps made for side draws not yet taken
  uint64_t waiting = 0;        // side threads blocked for a seed
  uint64_t arrivals = 0;
  std::condition_variable readyCv;
} g_plan;

// Takes the high half of a 64-bit product, which keeps the result below n: seed 0x80000000 with n
// 1000 gives 500.
int32_t Scaled(uint32_t seed, int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint64_t>(n)) >> 32);
}

// Caller holds the lock.
void Step() {
  g_seed = g_seed * 134775813u + 1u;
  ++g_steps;
}

void MakeSideStep() {
  Step();
  g_plan.ready.push_back(g_seed);
  g_plan.readyCv.notify_all();
}

// Caller holds the lock: the planned side steps that come next in the history.
void MakeDueSideSteps() {
  // Plus one because a planned number names the step about to be made: with 4 steps done and 5, 6
  // and 9 due, 5 and 6 are made now and 9 stays.
  while (g_plan.active && !g_plan.due.empty() && g_plan.due.front() <= g_steps + 1) {
    g_plan.due.pop_front();
    MakeSideStep();
  }
}
}  // namespace

int32_t RandomBelow(int32_t n) {
  std::unique_lock lock(g_random_mutex);
  const bool side = std::this_thread::get_id() != g_main_thread;
  if (side && g_plan.active) {
    ++g_plan.arrivals;
    ++g_plan.waiting;
    g_plan.readyCv.wait(lock, [] { return !g_plan.ready.empty() || !g_plan.active; });
    --g_plan.waiting;
    // Empty here means the plan ended during the wait, so the draw goes on below and steps the
    // seed itself.
    if (!g_plan.ready.empty()) {
      const uint32_t seed = g_plan.ready.front();
      g_plan.ready.pop_front();
      return Scaled(seed, n);
    }
  }
  Step();
  // Copied before MakeDueSideSteps can move g_seed on.
  const uint32_t seed = g_seed;
  // Runs with the mutex held, so the observer must not call back into this generator.
  if (side && g_side_observer) g_side_observer(g_steps);
  if (!side) MakeDueSideSteps();
  return Scaled(seed, n);
}

void ReseedRandom() {
  std::function<uint32_t()> source;
  {
    std::lock_guard lock(g_random_mutex);
    source = g_reseed_source;
  }
  // Called with the mutex free, so a source may take its time or use the generator itself.
  uint32_t value = source ? source() : CounterLow32();
  std::lock_guard lock(g_random_mutex);
  g_seed = value;
  ++g_steps;
  MakeDueSideSteps();
}

uint32_t RandomSeed() {
  std::lock_guard lock(g_random_mutex);
  return g_seed;
}

void SetRandomSeed(uint32_t seed) {
  std::lock_guard lock(g_random_mutex);
  g_seed = seed;
}

void SetReseedSource(std::function<uint32_t()> source) {
  std::lock_guard lock(g_random_mutex);
  g_reseed_source = source ? std::move(source) : std::function<uint32_t()>(CounterLow32);
}

uint32_t CounterReseedValue() { return CounterLow32(); }

void ResetRandomHistory() {
  std::lock_guard lock(g_random_mutex);
  g_seed = 0;
  g_steps = 0;
}

uint64_t RandomStepCount() {
  std::lock_guard lock(g_random_mutex);
  return g_steps;
}

void SetSideDrawObserver(std::function<void(uint64_t step)> observer) {
  std::lock_guard lock(g_random_mutex);
  g_main_thread = std::this_thread::get_id();
  g_side_observer = std::move(observer);
}

void BeginSideDrawPlan(std::vector<uint64_t> plan) {
  std::lock_guard lock(g_random_mutex);
  g_main_thread = std::this_thread::get_id();
  g_plan.active = true;
  g_plan.due.assign(plan.begin(), plan.end());
  g_plan.ready.clear();
  g_plan.arrivals = 0;
  MakeDueSideSteps();
}

void GrantSideDraws() {
  std::lock_guard lock(g_random_mutex);
  // Seeds ready or still due will serve that many waiters: with 3 waiting, 1 ready and 1 due, one
  // extra step is made.
  const uint64_t planned = g_plan.ready.size() + g_plan.due.size();
  for (uint64_t i = planned; i < g_plan.waiting; ++i) MakeSideStep();
}

uint64_t SideDrawArrivals() {
  std::lock_guard lock(g_random_mutex);
  return g_plan.arrivals;
}

void EndSideDrawPlan() {
  std::lock_guard lock(g_random_mutex);
  g_plan.active = false;
  g_plan.due.clear();
  g_plan.ready.clear();
  g_plan.readyCv.notify_all();
}
