// Scenario files too big to be one: refused before they are read, or read
// line by line within memory a few times their size, and every failure told
// in one short line naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "5_shell/scenario/scenario.h"
#include "tests/sound_test_device.h"
#include "tests/support/in_child.h"

namespace {
std::string LoadError(const std::string& path, uint64_t maxBytes = kMaxScenarioBytes) {
  try {
    LoadScenario(path, maxBytes);
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "(no error)";
}

std::string ParseError(const std::string& text) {
  try {
    ParseScenario(text, "s.scn");
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "(no error)";
}

// A file of `size` bytes that takes no room on the disk: every byte a NUL.
std::string SparseFile(const ScratchDir& dir, const char* name, uintmax_t size) {
  const std::string path = (dir.Path() / name).string();
  std::ofstream(path, std::ios::binary);
  std::filesystem::resize_file(path, size);
  return path;
}
}  // namespace

// Nothing of a file longer than a scenario may be is read: the answer comes
// at once, whatever its size.
TEST(ScenarioFile, TooBigIsRefusedBeforeItIsRead) {
  ScratchDir dir;
  const std::string justOver = SparseFile(dir, "over.scn", kMaxScenarioBytes + 1);
  EXPECT_EQ(LoadError(justOver), justOver +
                                     ": it is 67108865 bytes, more than the 67108864 "
                                     "bytes a scenario may be");
  const std::string huge = SparseFile(dir, "huge.scn", uintmax_t{1} << 40);
  EXPECT_EQ(LoadError(huge), huge +
                                 ": it is 1099511627776 bytes, more than the 67108864 bytes "
                                 "a scenario may be");
}

TEST(ScenarioFile, AtMostTheLimitIsReadFromAFileOrAStream) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "run.scn").string();
  std::ofstream(path, std::ios::binary) << "frames 1\nprint\n";  // 15 bytes
  EXPECT_EQ(LoadError(path, 15), "(no error)");
  EXPECT_EQ(LoadError(path, 14),
            path + ": it is 15 bytes, more than the 14 bytes a scenario may be");
  // A device or a pipe has no size to judge beforehand: it is read until
  // too much has come.
  EXPECT_EQ(LoadError("/dev/zero", 1000),
            "/dev/zero: it goes on for more than the 1000 bytes a scenario may be");
  EXPECT_EQ(LoadError("/dev/zero"), "/dev/zero:1: the line is longer than 65536 bytes");
}

// However long a line, the message quotes at most 40 bytes of a word.
TEST(ScenarioFile, LongLinesAndWordsAreToldShort) {
  using namespace std::string_literals;
  const std::string nuls(60000, '\0');
  const std::string shownNuls = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "\\x00";
    return s;
  }();
  struct Case {
    std::string text, message;
  } const cases[] = {
      {"hold " + std::string(40, 'x') + "\n",
       "s.scn:1: unknown key '" + std::string(40, 'x') + "'"},
      {"hold " + std::string(41, 'x') + "\n",
       "s.scn:1: unknown key '" + std::string(40, 'x') + "\u2026'"},
      // Cut between characters, never inside one.
      {"hold a" +
           [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "Ж";
             return s;
           }() +
           "\n",
       "s.scn:1: unknown key 'a" +
           [] {
             std::string s;
             for (int i = 0; i < 19; ++i) s += "Ж";
             return s;
           }() +
           "\u2026'"},
      {nuls + "\n", "s.scn:1: unknown word '" + shownNuls + "\u2026'"},
      {"frames " + std::string(100, '9') + "\n",
       "s.scn:1: frame count '" + std::string(40, '9') + "\u2026' is out of range (0 to 10000000)"},
      {"frames 1 lag 5," + std::string(50, 'z') + "\n",
       "s.scn:1: bad number '" + std::string(40, 'z') + "\u2026' for lag"},
      {"frames 1\n" + std::string(kMaxScenarioLineBytes, ' ') + "\n", "(no error)"},
      {"frames 1\n" + std::string(kMaxScenarioLineBytes + 1, ' ') + "\n",
       "s.scn:2: the line is longer than 65536 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text.substr(0, 60);
}

// The same file read from the disk and from memory: the same commands, the
// same mistakes.
TEST(ScenarioFile, ReadFromTheDiskAsFromMemory) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "run.scn").string();
  // Lines that straddle the blocks the file is read in.
  std::string text =
      "\xef\xbb\xbf"
      "frames 2 lag 7,8\n";
  while (text.size() < 200000) text += "hold Up\nframes 3\r\nrelease all # done\n\n";
  text += "png shot.png";  // no end of line
  std::ofstream(path, std::ios::binary) << text;
  const Scenario fromDisk = LoadScenario(path);
  const Scenario fromMemory = ParseScenario(text, path);
  ASSERT_EQ(fromDisk.commands.size(), fromMemory.commands.size());
  for (size_t i = 0; i < fromDisk.commands.size(); ++i) {
    const Command &a = fromDisk.commands[i], &b = fromMemory.commands[i];
    ASSERT_EQ(a.line, b.line);
    ASSERT_EQ(a.kind, b.kind);
    if (a.kind == CommandKind::Frames) {
      ASSERT_TRUE(std::ranges::equal(fromDisk.Lags(a), fromMemory.Lags(b)));
    }
    if (a.kind == CommandKind::Hold) {
      ASSERT_TRUE(std::ranges::equal(fromDisk.Keys(a), fromMemory.Keys(b)));
    }
  }
  EXPECT_EQ(fromDisk.Text(fromDisk.commands.back()), "shot.png");
  std::ofstream(path, std::ios::binary) << text << "\nhold Nope\n";
  EXPECT_EQ(LoadError(path), ParseError(text + "\nhold Nope\n").replace(0, 5, path));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// What a scenario holds grows with its file, never with what its lines
// repeat: ten thousand lags given once serve thirty thousand frames lines.
TEST(ScenarioMemory, FramesLinesKeepingALagListShareIt) {
  std::string text = "frames 0 lag 0";
  for (int i = 0; i < 10000; ++i) text += ",1";
  text += "\n";
  for (int i = 0; i < 30000; ++i) text += "frames 0\n";
  const std::string result = InChild([&] {
    LimitMemoryToCurrentPlus(64u << 20);  // a thousand times the file's 300 kB would be 300 MB
    return std::to_string(ParseScenario(text, "s.scn").commands.size());
  });
  EXPECT_EQ(result, "30001");
}

// A scenario that does not fit in memory is told with the line reached.
TEST(ScenarioMemory, OneTooBigForMemoryNamesItsFileAndLine) {
  std::string text;
  while (text.size() < (16u << 20)) text += "frames 0\n";
  const std::string error = InChild([&] {
    LimitMemoryToCurrentPlus(8u << 20);
    return ParseError(text);
  });
  EXPECT_TRUE(error.starts_with("s.scn:")) << error;
  EXPECT_TRUE(error.ends_with(": there is not enough memory to hold the scenario up to this line"))
      << error;
}
#endif
