/*
 * Measures CPU time through the process clock for the game itself and, on Linux, through /proc for
 * another process, whose stat line is handed to CpuTicksInStatLine and then scaled to seconds.
 */
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "1_platform/process_cpu.h"

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

#if defined(__linux__)
std::optional<double> OtherProcessCpuSeconds(int pid) {
  if (pid <= 0) return std::nullopt;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const std::optional<uint64_t> ticks = CpuTicksInStatLine(line);
  const long perSecond = sysconf(_SC_CLK_TCK);
  // sysconf gives -1 when it fails, so the rate is tested before the division; at 100 ticks a
  // second, 250 ticks come out as 2.5.
  if (!ticks || perSecond <= 0) return std::nullopt;
  return static_cast<double>(*ticks) / static_cast<double>(perSecond);
}

std::string OtherProcessName(int pid) {
  if (pid <= 0) return {};
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}
#else
// Other systems have no /proc of this shape.
std::optional<double> OtherProcessCpuSeconds(int) { return std::nullopt; }
std::string OtherProcessName(int) { return {}; }
#endif
