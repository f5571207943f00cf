#include "tests/window/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/window/game_window_driver.h"

using namespace std::chrono_literals;

namespace {
std::string SocketPath(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }
std::string LockPath(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }

pid_t PeerOf(const std::string& path, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a NUL byte and has no NUL at its end.
  const size_t at = abstract ? 1 : 0;
  std::memcpy(address.sun_path + at, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() +
                                             (abstract ? 0 : 1));
  pid_t pid = -1;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
    pid = peer.pid;
  close(fd);
  return pid;
}

// A child that ends with the test program, even when that is killed.
pid_t SpawnTied(std::vector<std::string> args, std::vector<std::string> env,
                const std::string& log) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int out = open(log.empty() ? "/dev/null" : log.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out >= 0) dup2(out, STDOUT_FILENO), dup2(out, STDERR_FILENO);
    if (in >= 0) dup2(in, STDIN_FILENO);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

std::vector<std::string> EnvironmentWithDisplay(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

// The display number Xvfb writes once it listens; empty when it ended
// first or said nothing in time.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}
}  // namespace

pid_t ServerPidAt(int number) {
  if (number < 0) return -1;
  const pid_t pid = PeerOf(SocketPath(number), false);
  return pid > 0 ? pid : PeerOf(SocketPath(number), true);
}

int DisplayNumber(const std::string& display) {
  if (display.size() < 2 || display[0] != ':') return -1;
  char* end = nullptr;
  const long n = std::strtol(display.c_str() + 1, &end, 10);
  if (end == display.c_str() + 1 || (*end != '\0' && *end != '.') || n < 0 || n > 65535) return -1;
  return static_cast<int>(n);
}

XServer::XServer(const std::string& size, bool windowManager,
                 const std::vector<std::string>& extraArgs, const std::string& log) {
  if (!Shell("command -v Xvfb >/dev/null") ||
      (windowManager && !Shell("command -v openbox >/dev/null"))) {
    problem_ = windowManager ? "Xvfb and openbox are needed" : "Xvfb is needed";
    return;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    problem_ = "no pipe for Xvfb";
    return;
  }
  // The writing end without O_CLOEXEC in the server, under a number of its own.
  const int writeFd = fcntl(fds[1], F_DUPFD, 3);
  close(fds[1]);
  std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(writeFd),
                                "-screen",   "0",          size + "x24",
                                "-nolisten", "tcp"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  xvfb_ = SpawnTied(args, env, log);
  close(writeFd);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  number_ = number.empty() ? -1 : std::atoi(number.c_str());
  display_ = ":" + number;
  if (xvfb_ <= 0 || number_ < 0) {
    problem_ = "Xvfb did not start";
    return;
  }
  if (ServerPidAt(number_) != xvfb_) {
    problem_ = "another X server answers on " + display_ + ", not the one started for the tests";
    return;
  }
  socketMade_ = stat(SocketPath(number_).c_str(), &socket_) == 0;
  if (!windowManager) return;
  wm_ = SpawnTied({"openbox", "--sm-disable"}, EnvironmentWithDisplay(display_), "");
  if (!WaitFor(20s, [&] {
        return Shell("DISPLAY=" + display_ +
                     " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window");
      })) {
    problem_ = "openbox did not start on " + display_;
    return;
  }
  // It announces itself a moment before it maps windows: a window shown
  // in that moment would never appear.
  std::this_thread::sleep_for(1s);
}

bool XServer::Alive() const {
  return xvfb_ > 0 && kill(xvfb_, 0) == 0 && ServerPidAt(number_) == xvfb_;
}

void XServer::Signal(int signal) {
  if (xvfb_ > 0) kill(xvfb_, signal);
}

XServer::~XServer() {
  Stop(wm_);
  Stop(xvfb_);
  if (number_ < 0 || xvfb_ <= 0) return;
  // A killed server leaves its socket (and a lock file, where it writes
  // one) behind. Still its own: the very socket it made, where nobody
  // answers now; a lock that names it (a server that took the number since
  // would have written its own pid there).
  struct stat now {};
  if (socketMade_ && stat(SocketPath(number_).c_str(), &now) == 0 && now.st_dev == socket_.st_dev &&
      now.st_ino == socket_.st_ino && ServerPidAt(number_) == -1)
    unlink(SocketPath(number_).c_str());
  std::ifstream lock(LockPath(number_));
  long owner = 0;
  if (lock >> owner && owner == xvfb_) unlink(LockPath(number_).c_str());
}
