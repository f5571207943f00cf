#pragma once
// An X server of the tests' own: Xvfb started with -displayfd, so the
// server itself picks a free display and says which once it listens, and
// ends with the test program if that dies first. Optionally with the
// openbox window manager, as on a player's desktop.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The pid of the X server that answers on display `number` (by the peer
// credentials of its local socket), or -1 when none answers. What tells our
// own server from another program's on the same number.
pid_t ServerPidAt(int number);
// The number of a display name (":7" or ":7.0"), or -1.
int DisplayNumber(const std::string& display);

class XServer {
 public:
  // Starts the server ("1280x800") and, with `windowManager`, openbox on it.
  // `extraArgs` go to Xvfb; its output goes to `log` (none when empty).
  XServer(const std::string& size, bool windowManager,
          const std::vector<std::string>& extraArgs = {}, const std::string& log = "");
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server is up; otherwise why not.
  const std::string& Problem() const { return problem_; }
  const std::string& Display() const { return display_; }
  pid_t Pid() const { return xvfb_; }
  // Still running, and still the one that answers on its display.
  bool Alive() const;
  // Sends the server a signal (SIGKILL leaves its socket behind: the
  // destructor removes it if it is still the server's own).
  void Signal(int signal);

 private:
  std::string display_, problem_;
  pid_t xvfb_ = -1, wm_ = -1;
  int number_ = -1;
  struct stat socket_ {};  // the socket file it made in /tmp/.X11-unix
  bool socketMade_ = false;
};
