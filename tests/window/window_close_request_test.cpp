// A close request while a start-up message box waits for OK: SIGTERM,
// SIGINT or the window manager's close ends the game at once, with status
// 0 as a close does once the game runs, and takes the box with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

struct CloseRequest {
  const char* name;
  int signal;  // 0: the window manager closes the box
};
void PrintTo(const CloseRequest& r, std::ostream* os) { *os << r.name; }

class WindowCloseRequestDuringMessageBox : public GameWindowTest,
                                           public ::testing::WithParamInterface<CloseRequest> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    // No "sound.dxg" here: the game tells the player so in a message box.
    dir_ = std::filesystem::temp_directory_path() /
           ("reveriscape-nosound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    SetWorkDir(dir_.string());
    UseGameCopyIn(dir_.string());
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

TEST_P(WindowCloseRequestDuringMessageBox, EndsTheGameWithNothingLeftRunning) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow());
  // The game's own window stays hidden while the box is up.
  ASSERT_TRUE(WaitFor(10s, [] { return Shell("wmctrl -l | grep -q ' reveriscape$'"); }))
      << "no message box appeared";
  ASSERT_TRUE(Running()) << "the game did not wait at its message box";
  if (GetParam().signal)
    ASSERT_NO_FATAL_FAILURE(SendSignal(GetParam().signal));
  else  // the box is the one window of that name that the window manager shows
    ASSERT_TRUE(Shell("wmctrl -c reveriscape"));
  ExpectCleanExitWithin(5s, GetParam().name);
  EXPECT_TRUE(WaitFor(2s, [&] { return NothingLeftRunning(); })) << "the message box stayed";
}

INSTANTIATE_TEST_SUITE_P(, WindowCloseRequestDuringMessageBox,
                         ::testing::Values(CloseRequest{"SIGTERM", SIGTERM},
                                           CloseRequest{"SIGINT", SIGINT},
                                           CloseRequest{"WindowManagerClose", 0}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
