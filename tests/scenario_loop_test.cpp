// Scenarios run in the game's own message loop: whatever the script feeds
// it between two frames (turns, menu clicks, focus changes) takes effect in
// the script's order and before the next frame, as the script says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {
// The driver's output for a script, each run in a process of its own (the
// enemy's turns keep a memory across rounds, as in the game).
std::string RunScript(const std::string& text) {
  static int runs = 0;
  const std::string path = ::testing::TempDir() + "scenario_loop_" + std::to_string(getpid()) +
                           "_" + std::to_string(++runs) + ".scn";
  std::ofstream(path, std::ios::binary) << text;
  std::string out;
  const std::string command = "'" REVERISCAPE_SIM_BINARY "' '" + path + "' 2>/dev/null";
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  std::remove(path.c_str());
  return out;
}

std::vector<int> MeasuredFpsOf(const std::string& lines) {
  std::vector<int> fps;
  const std::regex field("\"MeasuredFps\":(\\d+)");
  for (std::sregex_iterator i(lines.begin(), lines.end(), field), end; i != end; ++i)
    fps.push_back(std::stoi((*i)[1]));
  return fps;
}
}  // namespace

TEST(ScenarioLoop, TurnsOnEitherSideOfAMenuClickAllComeBeforeTheNextFrame) {
  // The loop serves one hand-over of the AI thread per frame gap; the
  // script's turns are all served where they stand.
  const std::string split = RunScript(
      "frames 5\nturns 3\nmenu N2\nturns 2\nturns-per-frame 1\nframes 1\nprint off\n"
      "frames 1\nprint\n");
  const std::string together = RunScript(
      "frames 5\nturns 5\nmenu N2\nturns-per-frame 1\nframes 1\nprint off\nframes 1\nprint\n");
  const std::string fewer = RunScript(
      "frames 5\nturns 3\nmenu N2\nturns-per-frame 1\nframes 1\nprint off\nframes 1\nprint\n");
  EXPECT_EQ(split, together);
  EXPECT_NE(split, fewer);  // the turns do show in the state
}

TEST(ScenarioLoop, AFocusLostAndRegainedAtOnceStillRearmsTheTimer) {
  // The rate period starts over at the activation (160 ms): the first
  // measured rate comes at frame 73 (1168 ms), not at frame 63 (1008 ms).
  const std::vector<int> fps = MeasuredFpsOf(
      RunScript("print off\nframes 10 lag 16\nfocus lose\nfocus gain\nframes 52\nprint\nframes 11\n"
                "print\n"));
  ASSERT_EQ(fps.size(), 2u);
  EXPECT_EQ(fps[0], 0);
  EXPECT_EQ(fps[1], 72);  // 73 frames in 1008 ms
}

// The clock has 32 bits: a lag past 2^31 is the clock stepping back, which
// the timer takes as the longest LagCount. One step back by a single
// millisecond is a whole turn of the clock less one, and still a frame.
TEST(ScenarioLoop, AClockSteppedBackStillRunsItsFrame) {
  for (const char* back : {"4294967295", "4294967294", "2147483648"}) {
    const std::string out =
        RunScript(std::string("print off\nframes 3\nframes 1 lag ") + back + "\nprint\n");
    EXPECT_NE(out.find("{\"frame\":4,\"LagCount\":2147483647,"), std::string::npos)
        << back << ": " << out;
  }
}
