// Preloaded into the game by the window tests (LD_PRELOAD): a system that
// runs out of threads part-way. The first REVERISCAPE_REFUSE_THREADS_AFTER
// calls of pthread_create go through, every later one fails with EAGAIN,
// the game's own threads and SDL's alike; unset, none is refused. Each call
// adds one byte to the file REVERISCAPE_THREAD_COUNT_FILE, when set, so a
// test can tell how many threads a run asked for.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {
using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
std::atomic<long> calls{0};

void Count() {
  const char* path = std::getenv("REVERISCAPE_THREAD_COUNT_FILE");
  if (!path || !*path) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!write(fd, "+", 1);
  close(fd);
}
}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
  static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const long call = calls.fetch_add(1);
  Count();
  const char* after = std::getenv("REVERISCAPE_REFUSE_THREADS_AFTER");
  if ((after && *after && call >= std::atol(after)) || !next) return EAGAIN;
  return next(thread, attr, start, arg);
}
