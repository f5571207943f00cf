// A recording too big to be one, given to the game's window: refused before
// it is read, in one line on standard error, with no box waiting for OK.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "5_shell/scenario/scenario.h"
#include "tests/window/test_screen.h"

namespace {
namespace fs = std::filesystem;

TEST(WindowPlayRefused, AFileTooBigEndsWithOneLineAndNoBox) {
  const TestScreen screen = UseTestScreen();
  if (screen.state == TestScreen::State::Unavailable) GTEST_SKIP() << screen.why;
  ASSERT_EQ(screen.state, TestScreen::State::Up) << screen.why;
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("reveriscape-refused-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string recording = (dir / "huge.scn").string();
  std::ofstream(recording, std::ios::binary);
  fs::resize_file(recording, kMaxScenarioBytes + 1);  // sparse: no room taken on the disk
  const std::string errors = (dir / "errors.txt").string();
  for (const char* mode : {"--play", "--timedemo"}) {
    // A box would wait for OK until the timeout ends the game with 124.
    const std::string command = "cd '" + dir.string() +
                                "' && timeout 60 '" REVERISCAPE_BINARY "' " + mode + " '" +
                                recording + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << mode << ": " << status;
    std::ifstream in(errors);
    std::stringstream told;
    told << in.rdbuf();
    EXPECT_EQ(told.str(), recording +
                              ": it is 67108865 bytes, more than the 67108864 bytes a scenario "
                              "may be\n")
        << mode;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
}  // namespace
