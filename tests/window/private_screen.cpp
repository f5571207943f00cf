#include "tests/window/private_screen.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/window/game_window_driver.h"

using namespace std::chrono_literals;

namespace {
pid_t Spawn(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}
}  // namespace

PrivateScreen::PrivateScreen(int width, int height) {
  if (!Shell("command -v Xvfb >/dev/null && command -v openbox >/dev/null")) {
    problem_ = "Xvfb and openbox are needed for a screen of the test's own";
    return;
  }
  if (const char* d = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    oldDisplay_ = d;
  }
  std::string display;
  for (int n = 140; n < 200 && display.empty(); ++n)
    if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0 &&
        access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) != 0)
      display = std::string(":").append(std::to_string(n));
  if (display.empty()) {
    problem_ = "no free display number";
    return;
  }
  xvfb_ = Spawn("Xvfb " + display + " -screen 0 " + std::to_string(width) + "x" +
                std::to_string(height) + "x24 -nolisten tcp");
  setenv("DISPLAY", display.c_str(), 1);
  if (!WaitFor(20s, [] { return Shell("xdpyinfo >/dev/null 2>&1"); })) {
    problem_ = "Xvfb did not start on " + display;
    return;
  }
  wm_ = Spawn("openbox --sm-disable");
  if (!WaitFor(20s, [] {
        return Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window");
      })) {
    problem_ = "openbox did not start on " + display;
    return;
  }
  // It announces itself a moment before it maps windows: a window shown
  // in that moment would never appear.
  std::this_thread::sleep_for(1s);
}

PrivateScreen::~PrivateScreen() {
  Stop(wm_);
  Stop(xvfb_);
  if (hadDisplay_)
    setenv("DISPLAY", oldDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
