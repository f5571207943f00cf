// Where the game finds "sound.dxg": the first of its places that holds one,
// a file where the game was started always first; and when none does, a
// message naming every place tried.
#include "3_sound/sound_file_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "1_platform/game_error.h"
#include "1_platform/installed_place.h"
#include "tests/sound_test_device.h"

namespace {
namespace fs = std::filesystem;

class SoundFilePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(here_.Path());
  }
  void TearDown() override { fs::current_path(before_); }
  std::vector<DataPlace> Places() const {
    return {{"", "where the game was started"},
            {data_.Path().string(), "the installed game's data"},
            {exe_.Path().string(), "beside the game's program"}};
  }
  ScratchDir here_, data_, exe_;
  fs::path before_;
};

TEST_F(SoundFilePlaces, TheFirstPlaceThatHoldsTheFileWins) {
  enum Holds { kNone, kFile, kFolder };
  struct Case {
    const char* what;
    Holds here, data, exe;
    std::string found;  // "here", "data", "exe"
  };
  const Case cases[] = {
      {"only beside the program", kNone, kNone, kFile, "exe"},
      {"installed and beside the program", kNone, kFile, kFile, "data"},
      {"here and installed", kFile, kFile, kFile, "here"},
      // Whatever is here is what the player meant, even what cannot be read.
      {"a folder of that name here", kFolder, kFile, kFile, "here"},
  };
  for (const Case& c : cases) {
    const std::pair<const ScratchDir*, Holds> places[] = {
        {&here_, c.here}, {&data_, c.data}, {&exe_, c.exe}};
    for (const auto& [dir, holds] : places) {
      fs::remove_all(dir->Path() / "sound.dxg");
      if (holds == kFile) WriteBytes(dir->Path() / "sound.dxg", {1});
      if (holds == kFolder) fs::create_directory(dir->Path() / "sound.dxg");
    }
    const std::string expected = c.found == "here"   ? "sound.dxg"
                                 : c.found == "data" ? (data_.Path() / "sound.dxg").string()
                                                     : (exe_.Path() / "sound.dxg").string();
    EXPECT_EQ(FindDataFile("sound.dxg", Places()), expected) << c.what;
  }
}

TEST_F(SoundFilePlaces, AFileAskedForByItsPathIsOnlyLookedForThere) {
  WriteBytes(data_.Path() / "sound.dxg", {1});
  const std::string path = (here_.Path() / "sub" / "sound.dxg").string();
  EXPECT_EQ(FindDataFile(path, Places()), path);
}

TEST_F(SoundFilePlaces, NoneHoldsItTheMessageNamesEveryPlaceOnALineOfItsOwn) {
  std::string message;
  try {
    FindDataFile("sound.dxg", Places());
  } catch (const GameError& e) {
    message = e.what();
  }
  const std::string here = fs::current_path().string();
  EXPECT_EQ(message,
            "Cannot find \"sound.dxg\", so the game plays without sound.\n"
            "It looked in these places, in this order:\n" +
                here + "/sound.dxg (where the game was started)\n" + data_.Path().string() +
                "/sound.dxg (the installed game's data)\n" + exe_.Path().string() +
                "/sound.dxg (beside the game's program)");
}

// The game's own places: where it was started first, then the data
// directory fixed at build time, then the program's own (the test's here),
// a directory already named not named again.
TEST_F(SoundFilePlaces, TheGamesPlacesNameEachDirectoryOnce) {
  const std::string exeDir = ExecutableDir();
  ASSERT_EQ(fs::path(exeDir), fs::path(REVERISCAPE_BUILD_DIR) / "tests");
  fs::current_path(exeDir);
  auto dirs = [] {
    std::vector<std::string> d;
    for (const DataPlace& p : ::SoundFilePlaces()) d.push_back(p.dir);
    return d;
  };
  std::vector<std::string> expected{""};
  if (!InstalledDataDir().empty()) expected.push_back(InstalledDataDir());
  EXPECT_EQ(dirs(), expected) << "started in the program's directory";
  fs::current_path(here_.Path());
  expected.push_back(exeDir);
  EXPECT_EQ(dirs(), expected) << "started elsewhere";
}
}  // namespace
