// The X server going away, another program destroying the game's window,
// or the server cutting the game's connection, while the game runs: the
// game ends by itself within moments, says so in one line and ends with a
// failure status; it neither hangs nor crashes. Each case runs on a private X server that the test
// then breaks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/game_window_driver.h"
#include "tests/window/x_server.h"

namespace {
using namespace std::chrono_literals;

enum class Loss { ServerTerminated, ServerKilled, WindowDestroyed, ClientKilled };

struct LossCase {
  const char* name;
  Loss loss;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

// Starts a process in a process group of its own, standard error to a file.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& dir, const std::string& errPath) {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = env;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, STDERR_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("LSAN_OPTIONS=", 0) != 0 &&
        s.rfind("TSAN_OPTIONS=", 0) != 0)
      env.push_back(s);
  }
  env.push_back("DISPLAY=" + display);
  // A game that loses its display ends at once, before any leak check; one
  // that ended otherwise is checked, bar the system libraries' own blocks.
  env.push_back("LSAN_OPTIONS=suppressions=" REVERISCAPE_SOURCE_DIR
                "/tests/system_libraries.lsan.supp:print_suppressions=0");
#if defined(__SANITIZE_THREAD__)
  env.push_back("TSAN_OPTIONS=suppressions=" REVERISCAPE_SOURCE_DIR
                "/tests/window/gl_driver.tsan.supp");
#endif
  return env;
}

class LostDisplay : public ::testing::TestWithParam<LossCase> {
 protected:
  void SetUp() override {
    if (!Shell("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"))
      GTEST_SKIP() << "Xvfb and xdotool are needed";
    gameErr_ = ::testing::TempDir() + "reveriscape_lost_" + std::to_string(getpid()) + ".txt";
    server_ = std::make_unique<XServer>("800x600", /*windowManager=*/false);
    ASSERT_EQ(server_->Problem(), "");
    display_ = server_->Display();
  }

  void TearDown() override {
    if (game_ > 0) {
      kill(-game_, SIGKILL);
      waitpid(game_, nullptr, 0);
      game_ = -1;
    }
    server_.reset();  // and what a killed server left in /tmp
    std::remove(gameErr_.c_str());
  }

  std::string X(const std::string& command) { return "DISPLAY=" + display_ + " " + command; }

  // Waits for the process to end; its wait status, or -1 if it did not.
  int WaitForEnd(pid_t& pid, std::chrono::milliseconds limit) {
    int status = -1;
    const bool ended = WaitFor(limit, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) return -1;
    pid = -1;
    return status;
  }

  std::string display_;
  std::unique_ptr<XServer> server_;
  pid_t game_ = -1;
  std::string gameErr_;
};

TEST_P(LostDisplay, TheGameEndsWithOneLineAndAFailureStatus) {
  game_ = Spawn({REVERISCAPE_BINARY}, EnvironmentWith(display_), REVERISCAPE_BUILD_DIR, gameErr_);
  ASSERT_GT(game_, 0);
  std::string window;
  ASSERT_TRUE(WaitFor(15s, [&] {
    std::istringstream ids(
        Output(X("xdotool search --onlyvisible --pid " + std::to_string(game_) + " 2>/dev/null")));
    return static_cast<bool>(ids >> window);
  })) << "no game window appeared";
  // With the keyboard, frames run and the enemy's turns keep waking the loop.
  Shell(X("timeout 2 xdotool windowfocus --sync " + window + " 2>/dev/null"));
  std::this_thread::sleep_for(700ms);
  ASSERT_EQ(waitpid(game_, nullptr, WNOHANG), 0) << "the game ended before the display went";

  switch (GetParam().loss) {
    case Loss::ServerTerminated:
      server_->Signal(SIGTERM);
      break;
    case Loss::ServerKilled:
      server_->Signal(SIGKILL);
      break;
    case Loss::WindowDestroyed:
      Shell(X("xdotool windowclose " + window + " 2>/dev/null"));
      break;
    case Loss::ClientKilled:
      // The server cuts the game's connection. A write on it can come before
      // the read that finds it closed, and raise SIGPIPE: one first, as such a
      // write would, which must not end the game by itself.
      ASSERT_EQ(kill(game_, SIGPIPE), 0);
      std::this_thread::sleep_for(200ms);
      ASSERT_EQ(waitpid(game_, nullptr, WNOHANG), 0) << "a broken pipe ended the game";
      Shell(X("xdotool windowkill " + window + " 2>/dev/null"));
      break;
  }
  const int status = WaitForEnd(game_, 10s);
  ASSERT_NE(status, -1) << "the game hangs after losing its display";
  ASSERT_TRUE(WIFEXITED(status)) << "the game crashed: wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);

  std::ifstream err(gameErr_);
  std::vector<std::string> ours;  // but for the line of a machine without a sound card
  for (std::string line; std::getline(err, line);)
    if (line.rfind("reveriscape:", 0) == 0 && line.rfind("reveriscape: no sound device", 0) != 0)
      ours.push_back(line);
  ASSERT_EQ(ours.size(), 1u) << "lines: " << ::testing::PrintToString(ours);
  EXPECT_EQ(ours[0].rfind("reveriscape: lost the display", 0), 0u) << ours[0];

  // Killed or not, the server leaves nothing of its own in /tmp.
  const std::string n = std::to_string(DisplayNumber(display_));
  const pid_t pid = server_->Pid();
  server_.reset();
  std::ifstream lock("/tmp/.X" + n + "-lock");
  long owner = 0;
  if (lock >> owner) {
    EXPECT_NE(owner, pid) << "its lock file stayed";
  } else {
    EXPECT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X" + n)) << "its socket stayed";
  }
}

INSTANTIATE_TEST_SUITE_P(, LostDisplay,
                         ::testing::Values(LossCase{"ServerTerminated", Loss::ServerTerminated},
                                           LossCase{"ServerKilled", Loss::ServerKilled},
                                           LossCase{"WindowDestroyed", Loss::WindowDestroyed},
                                           LossCase{"ClientKilled", Loss::ClientKilled}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
