#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "1_platform/close_request_watch.h"

namespace {
constexpr char kSignalled = 's';
constexpr char kDone = 'd';
// While a request is known, the box may be shown again by a fallback of
// SDL's; the watch keeps ending it at this pace until the box call returns.
constexpr int kRecheckMs = 20;

std::atomic<int> signalPipe{-1};

void OnCloseSignal(int) {
  const int fd = signalPipe;
  if (fd >= 0) (void)!write(fd, &kSignalled, 1);
}

// Children of this process, from the kernel's list for the main thread, or
// where the kernel keeps none, from every process's parent.
std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  const pid_t self = getpid();
  std::ifstream list("/proc/self/task/" + std::to_string(self) + "/children");
  if (list) {
    for (pid_t pid; list >> pid;) children.push_back(pid);
    return children;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');  // the command name may hold anything
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == self) children.push_back(std::stoi(name));
  }
  return children;
}
}  // namespace

void EndChildProcesses() {
  for (pid_t pid : ChildProcesses()) kill(pid, SIGKILL);
}

CloseRequestWatch::CloseRequestWatch() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no watch
  signalPipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
  // The calling thread is about to block in the box's wait, where a handler
  // might not run until the wait ends; the signals go to another thread.
  sigset_t closeSignals;
  sigemptyset(&closeSignals);
  sigaddset(&closeSignals, SIGINT);
  sigaddset(&closeSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &closeSignals, &previousMask_);
  try {
    watcher_ = std::thread([this, closeSignals] {
      pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
      Watch();
    });
  } catch (const std::system_error&) {  // no thread to be had: no watch
    char byte = 0;
    if (read(pipe_[0], &byte, 1) == 1) requested_ = true;  // one came meanwhile
    Undo();
    return;
  }
  on_ = true;
}

CloseRequestWatch::~CloseRequestWatch() {
  if (!on_) return;
  (void)!write(pipe_[1], &kDone, 1);
  watcher_.join();
  Undo();
}

// Everything as before the watch, a signal that came meanwhile included:
// held back until now, it takes its usual way.
void CloseRequestWatch::Undo() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
  signalPipe = -1;
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  close(pipe_[0]);
  close(pipe_[1]);
}

void CloseRequestWatch::Watch() {
  for (;;) {
    pollfd fd{pipe_[0], POLLIN, 0};
    const int ready = poll(&fd, 1, requested_ ? kRecheckMs : -1);
    char byte = 0;
    while (ready > 0 && read(pipe_[0], &byte, 1) == 1) {
      if (byte == kDone) return;
      requested_ = true;
    }
    if (requested_) EndChildProcesses();
  }
}
