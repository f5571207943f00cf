#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "1_platform/thread_priority.h"

namespace {
[[maybe_unused]] constexpr int kLowestNice = 19;  // unused where threads have no nice
}

LoweredPriority LowerCallingThreadToIdle() {
  sched_param param{};
  param.sched_priority = 0;
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return LoweredPriority::Idle;
    // Where the idle class is refused, the weakest share of the normal one.
#if defined(SYS_gettid)
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  return setpriority(PRIO_PROCESS, tid, kLowestNice) == 0 ? LoweredPriority::LowestNice
                                                          : LoweredPriority::Refused;
#else
  return LoweredPriority::Refused;  // no thread of its own to the system (a web worker)
#endif
}
