/*
 * Blocks SIGINT and SIGTERM in the calling thread's mask, which threads it starts meanwhile
 * inherit.
 */
#include <pthread.h>

#include "1_platform/close_signals.h"

namespace {
sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}
}  // namespace

CloseSignalsHeld::CloseSignalsHeld() {
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

CloseSignalsHeld::~CloseSignalsHeld() {
  // Restoring the saved mask, rather than unblocking both signals, keeps an outer hold in force.
  if (!keep_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void HoldCloseSignalsForGood() {
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }
