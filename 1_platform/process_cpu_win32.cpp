/*
 * Adds up the kernel and user time Windows keeps for the process, or gives 0 when it cannot be
 * read; another process yields nothing.
 */
#include <windows.h>

#include "1_platform/process_cpu.h"

double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME& t) {  // in 100 ns units
    // The high half is widened before the shift, which would otherwise lose it.
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) *
           1e-7;
  };
  return seconds(kernel) + seconds(user);
}

// No X server to read on Windows.
std::optional<double> OtherProcessCpuSeconds(int) { return std::nullopt; }
std::string OtherProcessName(int) { return {}; }
