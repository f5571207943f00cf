// Another X server on the machine (the player's desktop, another
// program's Xvfb) never gets the window tests' windows or key presses:
// with DISPLAY pointing at it they still run on a screen of their own, and
// a hand-over that names it as theirs is refused. That server logs every
// client that connects to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/read_all.h"
#include "tests/window/game_window_driver.h"
#include "tests/window/x_server.h"

namespace {
using namespace std::chrono_literals;

struct ForeignServerCase {
  const char* name;
  bool handedOver;     // REVERISCAPE_TEST_SCREEN names the foreign server
  const char* tests;   // what the child runs
  bool passes;         // else it fails, saying so
  const char* saying;  // in the child's output
};
void PrintTo(const ForeignServerCase& c, std::ostream* os) { *os << c.name; }

// This test program again, on some of its tests, in `env`; its exit status
// (-1: it did not end in time) and output.
int RunChild(const std::string& filter, const std::vector<std::string>& env,
             const std::string& outPath, pid_t& pid) {
  std::vector<std::string> args{"/proc/self/exe", "--gtest_filter=" + filter}, e = env;
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& v : e) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) dup2(out, STDOUT_FILENO), dup2(out, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (!WaitFor(120s, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class WindowTestScreen : public ::testing::TestWithParam<ForeignServerCase> {};

TEST_P(WindowTestScreen, AForeignServerSeesNoClientOfTheTests) {
  if (!Shell("command -v Xvfb >/dev/null && command -v openbox >/dev/null"))
    GTEST_SKIP() << "Xvfb and openbox are needed";
  const std::string log = ::testing::TempDir() + "foreign_xvfb.log";
  XServer foreign("640x480", /*windowManager=*/false, {"-audit", "4"}, log);
  ASSERT_EQ(foreign.Problem(), "");

  const ForeignServerCase& c = GetParam();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "REVERISCAPE_TEST_", 17) != 0)
      env.emplace_back(*e);
  env.push_back("DISPLAY=" + foreign.Display());
  // A pid that runs but is not that server's: this program's own.
  if (c.handedOver)
    env.push_back("REVERISCAPE_TEST_SCREEN=" + foreign.Display() + " " + std::to_string(getpid()));

  const std::string out = ::testing::TempDir() + "child_tests.txt";
  pid_t child = -1;
  const int status = RunChild(c.tests, env, out, child);
  const std::string said = ReadAll(out);
  ASSERT_NE(status, -1) << "the tests did not end\n" << said;
  if (c.passes) {
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("SKIPPED"), std::string::npos) << said;
  } else {
    EXPECT_NE(status, 0) << said;
  }
  EXPECT_NE(said.find(c.saying), std::string::npos) << said;

  // Only a check of who answers there (this program's or the child's)
  // may have connected.
  std::istringstream lines(ReadAll(log));
  for (std::string line; std::getline(lines, line);)
    if (line.find(" connected ") != std::string::npos) {
      EXPECT_TRUE(line.find("pid=" + std::to_string(child) + " ") != std::string::npos ||
                  line.find("pid=" + std::to_string(getpid()) + " ") != std::string::npos)
          << "a client of the tests on the foreign server: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , WindowTestScreen,
    ::testing::Values(ForeignServerCase{"DisplayPointsAtIt", false, "WindowIdentity.*", true,
                                        "[  PASSED  ] 1 test"},
                      ForeignServerCase{"HandOverNamesIt", true, "WindowIdentity.*", false,
                                        "not the tests' X server"}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
