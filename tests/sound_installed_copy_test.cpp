// Started outside its data directory, an installed game names both places
// in the message about the missing "sound.dxg"; every other failure keeps
// its message as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "3_sound/installed_copy.h"
#include "tests/sound_test_device.h"

namespace {
namespace fs = std::filesystem;

class InstalledCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    // A bare "sound.dxg" resolves against the working directory, so each test starts where no such
    // file exists.
    fs::current_path(here_.Path());
  }
  // Runs before the members are destroyed, so the process has left here_ by the time that
  // directory's owner goes.
  void TearDown() override { fs::current_path(before_); }
  ScratchDir here_, data_;
  fs::path before_;
};

const std::string kMissing = "Cannot open file \"/x/sound.dxg\". No such file or directory";

TEST_F(InstalledCopy, MissingHereButInstalledNamesBothPlaces) {
  WriteBytes(data_.Path() / "sound.dxg", {1, 2, 3});
  const std::string data = data_.Path().string();
  EXPECT_EQ(MentionInstalledCopy(kMissing, "sound.dxg", data),
            kMissing + ". The installed game has it as \"" + data +
                "/sound.dxg\": start the game in \"" + data + "\", as its desktop entry does");
}

TEST_F(InstalledCopy, OtherFailuresKeepTheirMessage) {
  struct Case {
    const char* what;
    // installed and installedAsFolder claim the same path in data_, so a case sets at most one of
    // them.
    bool installed, hereAsFolder, installedAsFolder;
    std::string fileName, dir;
  };
  const std::string data = data_.Path().string();
  // Each case breaks one condition of the longer message: a file in dir, nothing by that name
  // here, a relative name, a known dir.
  const Case cases[] = {
      {"not installed either", false, false, false, "sound.dxg", data},
      {"there but unreadable", true, true, false, "sound.dxg", data},
      {"a folder where the copy should be", false, false, true, "sound.dxg", data},
      {"asked for by its full path", true, false, false, (here_.Path() / "sound.dxg").string(),
       data},
      {"no data directory known", true, false, false, "sound.dxg", ""},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left: the folder made here by the second case would otherwise
    // keep the third's message unchanged for the wrong reason.
    fs::remove_all(here_.Path() / "sound.dxg");
    fs::remove_all(data_.Path() / "sound.dxg");
    if (c.installed) WriteBytes(data_.Path() / "sound.dxg", {1});
    // Occupies the name here, so the installed copy alone must not change the message.
    if (c.hereAsFolder) fs::create_directory(here_.Path() / "sound.dxg");
    if (c.installedAsFolder) fs::create_directory(data_.Path() / "sound.dxg");
    EXPECT_EQ(MentionInstalledCopy(kMissing, c.fileName, c.dir), kMissing) << c.what;
  }
}
}  // namespace
