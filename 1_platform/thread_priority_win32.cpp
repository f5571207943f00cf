/*
 * Asks Windows for idle priority first and, if that is refused, for the lowest one, reporting
 * which request was granted.
 */
#include <windows.h>

#include "1_platform/thread_priority.h"

LoweredPriority LowerCallingThreadToIdle() {
  if (SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE)) return LoweredPriority::Idle;
  return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST) ? LoweredPriority::LowestNice
                                                                       : LoweredPriority::Refused;
}
