#pragma once
// Hands a routine from another thread to the main thread and waits for it:
// the enemy's turns are decided on the AI thread's pace but always run on
// the main thread, between frames, so no game data needs a lock.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class HandOverClosed : public std::exception {
 public:
  const char* what() const noexcept override {
    return "the main thread no longer serves hand-overs";
  }
};

class HandOverQueue {
 public:
  // Any thread but the main one: queue the routine, post a wake-up, and
  // block until the main thread has run it. A failure raised by the
  // routine is raised again here; after Close, HandOverClosed is raised.
  void Synchronize(std::function<void()> routine);

  // Main thread: run every waiting routine once, in the order requested.
  // Returns how many ran.
  int ServePending();
  // Main thread: run at most `limit` waiting routines.
  int Serve(int limit);

  size_t PendingCount() const;

  // Called (from the requesting thread) after each request is queued, so a
  // main loop blocked on its events wakes up and serves it.
  void SetWakeUp(std::function<void()> wakeUp);

  // Refuses new requests and fails the waiting ones with HandOverClosed, so
  // a requester blocked at shutdown gets free.
  void Close();
  void Reopen();
  bool Closed() const;

 private:
  struct Request {
    std::function<void()> routine;
    std::exception_ptr failure;
    bool done = false;
  };
  mutable std::mutex mutex_;
  std::condition_variable doneCv_;
  std::deque<std::shared_ptr<Request>> pending_;
  std::function<void()> wakeUp_;
  bool closed_ = false;
};
