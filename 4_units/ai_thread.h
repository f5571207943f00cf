#pragma once
// The enemy's pacing thread. It never touches game data: in a loop it hands
// one enemy turn to the main thread, waits until the turn has run, pauses
// 10 ms and goes again, so the enemy moves at this pace and not at the
// frame rate.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class tAI {
 public:
  // How the thread's lowest priority was obtained.
  enum class PriorityResult { NotYet, SchedIdle, LowestNice, Refused };

  // Created suspended: no system thread runs until Resume. The turn is
  // RunEnemyTurn unless a test or tool wraps it.
  explicit tAI(std::function<void()> turn = {});
  // Asks the loop to end and waits for it.
  ~tAI();
  tAI(const tAI&) = delete;
  tAI& operator=(const tAI&) = delete;

  // Give way to every other thread: applied by the thread to itself before
  // its first turn.
  void SetIdlePriority() { idlePriority_ = true; }
  // Starts the loop; a second call does nothing. Fails with "Thread
  // creation error: ..." when the system refuses a new thread.
  void Resume();

  // The loop ends after the pass under way (its turn is never cut short).
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Main thread: waits until the loop has ended. Turns that the thread is
  // still waiting for are served meanwhile, so this cannot deadlock with it.
  void WaitFor();
  // The loop has ended: asked to, or because a turn failed.
  bool Finished() const { return finished_; }

  PriorityResult Priority() const { return priority_; }
  // The system thread's handle while it runs (tests read its policy).
  std::thread::native_handle_type NativeHandle() { return thread_.native_handle(); }

 private:
  void Execute();
  void ApplyIdlePriority();
  // The 10 ms pause; true when termination has been asked for.
  bool PauseThenTerminated();

  std::function<void()> turn_;
  bool idlePriority_ = false;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<PriorityResult> priority_{PriorityResult::NotYet};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

// FormCreate's step, after StartRound and before BuildWorld: a tAI created
// suspended, set to the lowest priority, resumed, kept in AIThread.
// The thread hands over `turn` where one is given, else RunEnemyTurn.
void StartAIThread(std::function<void()> turn = {});
// Shutdown, main thread: ask the thread to end and wait until its loop has
// ended, so no turn runs on sprites that are being destroyed. Does nothing
// when no thread runs; safe to call twice.
void StopAIThread();
