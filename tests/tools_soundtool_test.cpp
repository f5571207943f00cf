// The packer and lister as the build and a sound maker use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "3_sound/file_bytes.h"
#include "3_sound/sound_dxg.h"
#include "tests/sound_test_device.h"

namespace {

const std::string kTool =
    std::string(REVERISCAPE_BUILD_DIR) + "/tools/soundtool/reveriscape_soundtool";

struct ToolRun {
  int status;
  std::string output;
};

// Runs the tool through the shell with its error output merged into the same pipe, so output holds
// messages and listings alike. If the pipe can't be opened, status stays -1 and output empty,
// which no test takes for success.
ToolRun RunTool(const std::string& args) {
  ToolRun run{-1, ""};
  FILE* pipe = ::popen((kTool + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // Waits for the tool to end and gives its wait status, not the plain exit code; zero still means
  // a clean exit. The pipe has been read to its end by then, so the tool can't be stuck writing to
  // it.
  run.status = ::pclose(pipe);
  return run;
}

TEST(SoundTool, PacksWavFilesAndListsThem) {
  ScratchDir dir;
  const auto d = dir.Path();
  const PcmWave a = ConstantWave(8000, 80, 0, true);
  // 441 samples at 44100 a second last 10.0 ms, the length looked for in the listing below.
  const PcmWave b = ConstantWave(44100, 441, -7);
  WriteBytes(d / "a.wav", WritePcmWav(a));
  WriteBytes(d / "b.wav", WritePcmWav(b));
  const std::string out = (d / "out.dxg").string();
  // Options after a comma belong to their own wave: only Sparkle is looped with a maximum of 3,
  // and mag1 must come back unlooped.
  const ToolRun pack = RunTool("pack " + out + " Sparkle=" + (d / "a.wav").string() +
                               ",looped,max=3 mag1=" + (d / "b.wav").string());
  ASSERT_EQ(pack.status, 0) << pack.output;
  const auto waves = ParseSoundDxg(ReadWholeFile(out), out);
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_EQ(waves[0].name, "Sparkle");
  EXPECT_TRUE(waves[0].looped);
  EXPECT_EQ(waves[0].maxPlayingCount, 3u);
  EXPECT_EQ(waves[0].wave.samples, a.samples);
  EXPECT_EQ(waves[1].name, "mag1");
  EXPECT_FALSE(waves[1].looped);
  EXPECT_EQ(waves[1].wave.samples, b.samples);

  const ToolRun list = RunTool("list " + out);
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_NE(list.output.find("2 waves"), std::string::npos) << list.output;
  // Matches the column spacing too, so a change to the list's layout has to be made here as well.
  EXPECT_NE(list.output.find("Sparkle          yes    3"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("10.0"), std::string::npos) << list.output;  // ms of mag1
}

TEST(SoundTool, RefusesBadInputAndLeavesNoFile) {
  ScratchDir dir;
  const auto d = dir.Path();
  WriteBytes(d / "a.wav", WritePcmWav(ConstantWave(8000, 8, 1)));
  WriteBytes(d / "junk.wav", {'j', 'u', 'n', 'k'});
  const std::string out = (d / "out.dxg").string();
  const std::string a = (d / "a.wav").string();
  // Each case pairs pack arguments with a piece of the expected message. Names differing only in
  // case, mag0 and MAG0, count as the same. In the last case the name ends at the first equals
  // sign, which leaves a path starting with "name=" that doesn't exist.
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"x=" + (d / "junk.wav").string(), "too short for a RIFF WAVE header"},
      {"x=" + (d / "none.wav").string(), "No such file or directory"},
      {"mag0=" + a + " MAG0=" + a, "given twice"},
      {"x=" + a + ",max=999", "MaxPlayingCount"},
      {"x=" + a + ",loud", "unknown option"},
      {"bad=name=" + a, "No such file"},
  };
  // All cases share one output path, so a file left behind by one would also fail those after it.
  for (const Case& c : cases) {
    const ToolRun run = RunTool("pack " + out + " " + c.args);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.args << ": " << run.output;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
  }
  const ToolRun list = RunTool("list " + (d / "junk.wav").string());
  EXPECT_NE(list.status, 0);
  EXPECT_NE(list.output.find("Invalid stream format"), std::string::npos) << list.output;
}

}  // namespace
