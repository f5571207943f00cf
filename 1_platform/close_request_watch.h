#pragma once
// While a modal message box holds the main thread, SIGINT and SIGTERM would
// wait until someone dismisses it, minutes later perhaps. For the box's time
// this takes both signals over: a close request is noted and ends the box,
// which runs in a process of its own, so the game can go down at once.
#include <atomic>
#include <csignal>
#include <thread>

class CloseRequestWatch {
 public:
  // Main thread: from now until destruction.
  CloseRequestWatch();
  ~CloseRequestWatch();
  CloseRequestWatch(const CloseRequestWatch&) = delete;
  CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

  // Whether SIGINT or SIGTERM arrived while the watch was on.
  bool Requested() const { return requested_; }
  // Whether the watch is on. Off when the system refused it a pipe or a
  // thread: the signals then keep their usual way, and a box shown
  // meanwhile would hold them back until someone dismissed it.
  bool On() const { return on_; }

 private:
  void Watch();
  void Undo();

  std::atomic<bool> requested_{false};
  bool on_ = false;
#if !defined(_WIN32)
  int pipe_[2] = {-1, -1};
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  sigset_t previousMask_{};
  std::thread watcher_;
#endif
};

// Ends every process this one has started (the message box's), by SIGKILL.
void EndChildProcesses();
