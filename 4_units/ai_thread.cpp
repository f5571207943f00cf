#include "4_units/ai_thread.h"

#include <chrono>

#include "1_platform/application.h"
#include "1_platform/thread_priority.h"
#include "1_platform/thread_start.h"
#include "2_world/game_state.h"
#include "4_units/enemy_turn.h"

namespace {
constexpr auto kPause = std::chrono::milliseconds(10);
// While shutting down, how often to look for a turn that still waits.
constexpr auto kShutdownPoll = std::chrono::milliseconds(1);
}  // namespace

tAI::tAI(std::function<void()> turn) : turn_(turn ? std::move(turn) : RunEnemyTurn) {}

tAI::~tAI() {
  Terminate();
  WaitFor();
}

void tAI::Resume() {
  if (thread_.joinable() || finished_) return;
  thread_ = StartThread([this] { Execute(); });
}

void tAI::Terminate() {
  {
    std::lock_guard lock(mutex_);
    terminated_ = true;
  }
  wake_.notify_all();
}

void tAI::WaitFor() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  while (!finished_) {
    lock.unlock();
    Application.HandOver.ServePending();
    lock.lock();
    wake_.wait_for(lock, kShutdownPoll, [this] { return finished_.load(); });
  }
  lock.unlock();
  thread_.join();
}

void tAI::ApplyIdlePriority() {
  switch (LowerCallingThreadToIdle()) {
    case LoweredPriority::Idle:
      priority_ = PriorityResult::SchedIdle;
      break;
    case LoweredPriority::LowestNice:
      priority_ = PriorityResult::LowestNice;
      break;
    case LoweredPriority::Refused:
      priority_ = PriorityResult::Refused;
      break;
  }
}

bool tAI::PauseThenTerminated() {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, kPause, [this] { return terminated_.load(); });
  return terminated_;
}

void tAI::Execute() {
  if (idlePriority_) ApplyIdlePriority();
  try {
    do {
      // The turn reads Hero and Enemy when it runs; nothing of the game
      // passes through this thread.
      Application.HandOver.Synchronize(turn_);
    } while (!PauseThenTerminated());
  } catch (...) {
    // A failed turn, or a main thread that no longer serves turns, ends the
    // pacing quietly: the enemy stands still from now on.
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  wake_.notify_all();
}

void StartAIThread(std::function<void()> turn) {
  if (AIThread) return;  // one pacing thread per game
  ResetEnemyDecision();
  auto* thread = new tAI(std::move(turn));
  thread->SetIdlePriority();
  try {
    thread->Resume();
  } catch (...) {
    delete thread;
    throw;
  }
  AIThread = thread;
}

void StopAIThread() {
  tAI* thread = AIThread;
  if (!thread) return;
  AIThread = nullptr;
  delete thread;  // asks the loop to end and waits for it
}
