/*
 * Passes routines between threads through a locked queue: Synchronize adds a shared request and
 * sleeps until its done flag is set, by Serve after running it or by Close without. The failure is
 * written before done, so the woken requester can read it.
 */
#include "1_platform/hand_over.h"

void HandOverQueue::Synchronize(std::function<void()> routine) {
  auto request = std::make_shared<Request>();
  request->routine = std::move(routine);
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    if (closed_) throw HandOverClosed();
    pending_.push_back(request);
    // Copied under the lock but called after it, so a wake-up that uses the queue cannot deadlock.
    wake = wakeUp_;
  }
  if (wake) wake();
  std::unique_lock lock(mutex_);
  doneCv_.wait(lock, [&] { return request->done; });
  if (request->failure) std::rethrow_exception(request->failure);
}

// A negative limit serves until the queue is empty, including requests that arrive meanwhile.
int HandOverQueue::ServePending() { return Serve(-1); }

int HandOverQueue::Serve(int limit) {
  int served = 0;
  while (limit < 0 || served < limit) {
    std::shared_ptr<Request> request;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) break;
      request = pending_.front();
      // Off the queue before it runs, so a Close during the routine leaves this request to finish
      // normally.
      pending_.pop_front();
    }
    try {
      request->routine();
    } catch (...) {
      request->failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      request->done = true;
      // Let go before the requester can wake: from then on the request and
      // the failure it carries are the requester's alone.
      request.reset();
    }
    doneCv_.notify_all();
    ++served;
  }
  return served;
}

size_t HandOverQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void HandOverQueue::SetWakeUp(std::function<void()> wakeUp) {
  std::lock_guard lock(mutex_);
  wakeUp_ = std::move(wakeUp);
}

void HandOverQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& r : pending_) {
      r->failure = std::make_exception_ptr(HandOverClosed());
      r->done = true;
    }
    pending_.clear();
  }
  doneCv_.notify_all();
}

void HandOverQueue::Reopen() {
  std::lock_guard lock(mutex_);
  closed_ = false;
}

bool HandOverQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}
