// What the recorder writes for what the game read: each frame's lag from the
// timer's clock, key and stick changes as the driver's words, screen losses,
// focus changes with the clock moved to the moment the timer was armed again,
// and the last lines. Everything it writes reads back as a scenario.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "1_platform/frame_timer.h"
#include "5_shell/scenario/game_recorder.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_devices.h"
#include "tests/support/read_all.h"

namespace {
class FakeScreen : public Presenter {
 public:
  bool ok = true;
  bool RestoreIfLost() override { return ok; }
  void Present(const Surface16&) override {}
};

std::string Body(const std::string& path) {
  std::ifstream in(path);
  std::string all, line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#' && line.rfind("version", 0) && line != "print off")
      all += line + "\n";
  return all;
}
}  // namespace

TEST(GameRecorder, WritesWhatTheGameReadAsTheDriversWords) {
  const std::string path = ::testing::TempDir() + "recorder_" + std::to_string(getpid()) + ".scn";
  SimClock clock;
  clock.now = 5000;
  SimKeyboard keys;
  SimJoystick stick;
  FakeScreen real;
  FrameTimer timer;
  {
    GameRecorder rec;
    ASSERT_EQ(rec.Begin(path, clock), "");
    KeyboardSource* k = rec.Keyboard(&keys);
    JoystickSource* j = rec.Joystick(&stick);
    Presenter* screen = rec.Screen(&real);
    uint8_t table[256];
    JoystickReading r;
    auto frame = [&](uint32_t at) {
      clock.now = at;
      const int32_t lag = timer.Tick(at);
      if (screen->RestoreIfLost()) {
        k->ReadKeys(table);
        j->Read(r);
      }
      rec.FrameRan(lag, timer);
    };

    timer.Activate(5010);  // the window comes to the front 10 ms in
    rec.FocusChanged(true, timer);
    rec.EnemyTurn([] {})();
    keys.keys[38] = keys.keys[123] = 0x80;
    frame(5026);
    keys.keys[123] = 0;
    stick.present = true;
    stick.reading.x = 2000;  // full right: past the dead zone
    stick.reading.buttons = 1u << 30;
    frame(5042);
    real.ok = false;  // the screen is lost: no input read in this frame
    frame(5060);
    real.ok = true;
    stick.present = false;
    frame(5070);
    rec.FocusChanged(false, timer);
    timer.Activate(9000);
    rec.FocusChanged(true, timer);
    frame(9016);
    rec.End();
  }
  EXPECT_EQ(Body(path),
            "recording begins\n"
            "focus lose\n"
            "frames 1 lag 10\n"
            "focus gain\n"
            "turns 1\n"
            "hold Up F12\n"
            "frames 1 lag 16\n"
            "release F12\n"
            "joy x 1000\n"  // plugs the driver's stick in; y and z stay centred

            "joy button 31 down\n"
            "frames 1\n"
            "screen lost\n"
            "frames 1 lag 18\n"
            "screen back\n"
            "joy none\n"
            "frames 1 lag 10\n"
            "focus lose\n"
            "frames 1 lag 3930\n"
            "focus gain\n"
            "frames 1 lag 16\n"
            "print end\n"
            "recording ends\n");
  EXPECT_NO_THROW(LoadScenario(path));
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}

namespace {}  // namespace

// A second game recording into the same file is turned away before it
// touches a byte of it, and an earlier game's final state does not stay
// beside a new recording, to judge it should it be cut short.
TEST(GameRecorder, OneGameAtATimeAndNoEarlierFinalStateLeft) {
  const std::string path = ::testing::TempDir() + "recorder_lock_" + std::to_string(getpid());
  std::ofstream(path + ".state") << "{\"frame\":99}\n";
  SimClock clock;
  GameRecorder first;
  ASSERT_EQ(first.Begin(path, clock), "");
  EXPECT_FALSE(std::filesystem::exists(path + ".state"));
  const std::string header = ReadAll(path);
  std::ofstream(path + ".state") << "{\"frame\":98}\n";
  {
    GameRecorder second;
    EXPECT_EQ(second.Begin(path, clock), path + ": another game is recording into it");
  }
  EXPECT_EQ(ReadAll(path), header);
  EXPECT_EQ(ReadAll(path + ".state"), "{\"frame\":98}\n");
  first.End();
  GameRecorder next;  // the first one's lock went with its end
  EXPECT_EQ(next.Begin(path, clock), "");
  next.End();
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}

// A file that cannot be made stops the recording before the game starts. The
// first write that fails is told at once and only once; the game goes on,
// and the recording stays without its end mark.
TEST(GameRecorder, AWriteThatFailsIsToldAtOnce) {
  SimClock clock;
  const std::string nowhere = ::testing::TempDir() + "no_such_dir_" + std::to_string(getpid());
  EXPECT_EQ(GameRecorder().Begin(nowhere + "/x\x1b.scn", clock),
            nowhere + "/x\\x1b.scn: No such file or directory");
  FrameTimer timer;
  GameRecorder rec;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(rec.Begin("/dev/full", clock), "");
  const std::string atOnce = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(atOnce,
            "reveriscape: cannot write the recording /dev/full: No space left on device; the game "
            "goes on unrecorded\n");
  EXPECT_TRUE(rec.Failed());
  ::testing::internal::CaptureStderr();
  for (uint32_t at = 16; at < 100; at += 16) rec.FrameRan(timer.Tick(at), timer);
  rec.End();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
