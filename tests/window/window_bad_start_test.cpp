// The game started where its machine offers less than usual: no sound
// device, a directory it may not write to, a directory that no longer
// exists. It says what it must in one line (and a box where the player has
// to know), never crashes or hangs, and closes as usual.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WindowBadStart : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    const std::string tag = std::to_string(getpid());
    dir_ = fs::temp_directory_path() / ("reveriscape-start-" + tag);
    fs::create_directories(dir_);
    programDir_ = fs::temp_directory_path() / ("reveriscape-program-" + tag);
    fs::create_directories(programDir_);
    errors_ = ::testing::TempDir() + "reveriscape_start_" + tag + ".txt";
    SetErrorFile(errors_);
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
    fs::remove_all(programDir_, ec);
    fs::remove(errors_, ec);
  }
  // The game's own lines on standard error, but for the one a machine
  // without a sound card adds.
  std::vector<std::string> GameLines() {
    std::vector<std::string> lines;
    std::ifstream in(errors_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("reveriscape:", 0) == 0 && line.rfind("reveriscape: no sound device", 0) != 0)
        lines.push_back(line);
    return lines;
  }
  void PlayThenEscape() {
    ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
    ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
    ExpectCleanExitWithin(5s, "Escape");
  }

  fs::path dir_, programDir_;
  std::string errors_;
};

TEST_F(WindowBadStart, NoSoundDeviceThePlayGoesOnSilentlyWithoutAWord) {
  AddEnv("SDL_AUDIODRIVER=no-such-driver");
  ASSERT_NO_FATAL_FAILURE(PlayThenEscape());
  EXPECT_TRUE(GameLines().empty()) << ::testing::PrintToString(GameLines());
}

// Nothing is written where the game starts: from a directory it may not
// write to, it plays as anywhere else. (Run as root, the permission is not
// enforced; the directory's unchanged contents still show nothing tried.)
TEST_F(WindowBadStart, FromAReadOnlyDirectoryItPlaysAndWritesNothingThere) {
  fs::copy_file(fs::path(REVERISCAPE_BUILD_DIR) / "sound.dxg", dir_ / "sound.dxg");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  SetWorkDir(dir_.string());
  ASSERT_NO_FATAL_FAILURE(PlayThenEscape());
  EXPECT_TRUE(GameLines().empty()) << ::testing::PrintToString(GameLines());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"sound.dxg"});
}

// From a directory that was removed under it, with no "sound.dxg" beside
// the program either, the sound cannot be found: the player is told so,
// and the game waits at the box like for any other missing file; a close
// request there ends it.
TEST_F(WindowBadStart, FromARemovedDirectoryTheMissingSoundIsReported) {
  SetWorkDir(dir_.string(), /*removeAtStart=*/true);
  UseGameCopyIn(programDir_.string());
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow());
  ASSERT_TRUE(WaitFor(10s, [] { return Shell("wmctrl -l | grep -q ' reveriscape$'"); }))
      << "no message box appeared";
  ASSERT_NO_FATAL_FAILURE(SendSignal(SIGTERM));
  ExpectCleanExitWithin(5s, "SIGTERM at the message box");
  const std::vector<std::string> lines = GameLines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("Cannot find \"sound.dxg\""), std::string::npos) << lines[0];
}

// A recording that cannot be written (a full disk) is told while the game
// plays on, not only at its end, and the exit status says it too.
TEST_F(WindowBadStart, ARecordingThatCannotBeWrittenIsToldAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames({"--record", "/dev/full"}));
  EXPECT_TRUE(WaitFor(3s, [&] { return !GameLines().empty(); }) && Running())
      << "nothing said while the game runs";
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectExitWithin(5s, "Escape", 1);
  const std::vector<std::string> lines = GameLines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0],
            "reveriscape: cannot write the recording /dev/full: No space left on device; the game "
            "goes on unrecorded");
}

// A recording cut short is not shown as if it were whole, unless asked for.
TEST_F(WindowBadStart, ACutRecordingIsReplayedOnlyWhenAskedTo) {
  const std::string cut = (dir_ / "cut.scn").string();
  std::ofstream(cut) << "recording begins\nprint off\nframes 30\n";
  gameArgs_ = {"--timedemo", cut};
  gameStdout_ = "/dev/null";
  ASSERT_NO_FATAL_FAILURE(RunGameToEnd(20s, "--timedemo of a cut recording", 1));
  ASSERT_EQ(GameLines().size(), 0u);
  std::ifstream in(errors_);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(cut + ": the recording ends early (no end mark); --partial replays it anyway"),
            std::string::npos)
      << all;
  gameArgs_ = {"--timedemo", cut, "--partial"};
  ASSERT_NO_FATAL_FAILURE(RunGameToEnd(20s, "--timedemo --partial"));
}
}  // namespace
