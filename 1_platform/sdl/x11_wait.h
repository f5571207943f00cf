#pragma once
// The message loop's wait between frames on an X server. SDL's own wait
// pumps its queue again on entry and again on waking, and another thread
// can end it only by a message sent through the X server, a round trip per
// enemy turn. This one waits on the X connection and on a pipe of its own,
// which any thread may write to end the wait at once.
#include <SDL.h>

class X11Wait {
 public:
  // Main thread. Off unless the window is on an X server (built with
  // REVERISCAPE_X11) and a pipe could be had: then SDL's wait stays.
  explicit X11Wait(SDL_Window* window);
  ~X11Wait();
  X11Wait(const X11Wait&) = delete;
  X11Wait& operator=(const X11Wait&) = delete;

  bool On() const { return display_ != nullptr; }
  // Main thread, just after SDL's queue was pumped: returns once the X
  // server has sent something, Wake was called (also before this call, since
  // the last Wait) or timeoutMs (>= 0) has passed.
  void Wait(int timeoutMs);
  // Any thread.
  void Wake();

 private:
  void* display_ = nullptr;  // Xlib's Display, null while off
  int pipe_[2] = {-1, -1};   // [0] waited on, [1] written by Wake
};
