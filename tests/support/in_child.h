#pragma once
// Limits that must not touch the test process itself (another user, a
// memory ceiling) are tried in a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

// What `run` returns when run in a child process.
template <typename Run>
std::string InChild(Run run) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    try {
      const std::string text = run();
      const ssize_t wrote = ::write(pipeFds[1], text.data(), text.size());
      ::_exit(wrote == ssize_t(text.size()) ? 0 : 3);
    } catch (...) {
      ::_exit(4);  // never back into the test runner's own loop
    }
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(got));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

// The process may take `extra` bytes more memory than it holds now, and no
// more. (The sanitizer builds' allocators do not honour such a limit.)
inline void LimitMemoryToCurrentPlus(size_t extra) {
  std::ifstream status("/proc/self/statm");
  size_t pages = 0;
  status >> pages;
  const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + extra;
  const rlimit limit{room, room};
  ::setrlimit(RLIMIT_AS, &limit);
}
