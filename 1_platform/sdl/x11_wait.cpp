#include "1_platform/sdl/x11_wait.h"

#if defined(REVERISCAPE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

X11Wait::X11Wait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (pipe(pipe_) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  // Neither end ever blocks: a full pipe has woken the loop already.
  for (int fd : pipe_) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  display_ = info.info.x11.display;
}

X11Wait::~X11Wait() {
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
}

void X11Wait::Wait(int timeoutMs) {
  if (!display_) return;
  auto* display = static_cast<Display*>(display_);
  // What Xlib has read already is not on the socket any more: pump it.
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  XFlush(display);  // requests still in Xlib's buffer would wait for ever
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {pipe_[0], POLLIN, 0}};
  // A signal ends the wait too (EINTR): SDL makes SIGINT and SIGTERM a quit
  // event when pumped.
  if (poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) {
    char drained[64];
    while (read(pipe_[0], drained, sizeof drained) > 0) {
    }
  }
}

void X11Wait::Wake() {
  if (pipe_[1] < 0) return;
  const char one = 1;
  [[maybe_unused]] const ssize_t written = write(pipe_[1], &one, 1);  // full: woken already
}

#else

X11Wait::X11Wait(SDL_Window*) {}
X11Wait::~X11Wait() {}
void X11Wait::Wait(int) {}
void X11Wait::Wake() {}

#endif
