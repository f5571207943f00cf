// The settings file on the disk: where it is looked for, a missing one, a
// save read back, and a save that fails half way leaving the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "5_shell/settings/settings_file.h"

namespace fs = std::filesystem;

namespace {
std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An environment variable set (or unset) for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "reveriscape-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SettingsFile, FoundInTheDesktopsPlaceForSettings) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string path;
  };
  const Case cases[] = {
      {"/x/conf", "/home/p", "/x/conf/reveriscape/settings.conf"},
      {nullptr, "/home/p", "/home/p/.config/reveriscape/settings.conf"},
      {"", "/home/p", "/home/p/.config/reveriscape/settings.conf"},
      {"relative/conf", "/home/p", "/home/p/.config/reveriscape/settings.conf"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(SettingsFilePath(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsQuietly) {
  const SettingsFileRead read = LoadSettingsFile((dir_ / "none" / "settings.conf").string());
  EXPECT_EQ(read.found, SettingsFileRead::Found::No);
  EXPECT_EQ(read.parsed.settings, GameSettings{});
  EXPECT_TRUE(read.parsed.warnings.empty());
}

TEST_F(SettingsFile, OneThatCannotBeReadIsSaidAndNotWrittenOver) {
  // A folder where the file should be reads as nothing, whoever runs the test.
  fs::create_directory(dir_ / "settings.conf");
  const SettingsFileRead read = LoadSettingsFile((dir_ / "settings.conf").string());
  EXPECT_EQ(read.found, SettingsFileRead::Found::Unreadable);
  EXPECT_EQ(read.parsed.settings, GameSettings{});
  ASSERT_EQ(read.parsed.warnings.size(), 1u);
  EXPECT_EQ(read.parsed.warnings[0].rfind("cannot read " + (dir_ / "settings.conf").string(), 0),
            0u);
}

TEST_F(SettingsFile, SavedMakesItsFolderAndReadsBack) {
  const fs::path path = dir_ / "conf" / "reveriscape" / "settings.conf";
  GameSettings s;
  s.fullScreen = false;
  s.windowSize = WindowSize{900, 700};
  s.volume = 0;
  ASSERT_EQ(SaveSettingsFile(path.string(), s), "");
  const SettingsFileRead read = LoadSettingsFile(path.string());
  EXPECT_EQ(read.found, SettingsFileRead::Found::Yes);
  EXPECT_EQ(read.parsed.settings, s);
  EXPECT_TRUE(read.parsed.warnings.empty());
  // Saved again over the old one: still one file, the new settings.
  s.volume = 80;
  ASSERT_EQ(SaveSettingsFile(path.string(), s), "");
  EXPECT_EQ(LoadSettingsFile(path.string()).parsed.settings, s);
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, WarningsNameTheFileAndLine) {
  const fs::path path = dir_ / "settings.conf";
  std::ofstream(path) << "volume = 30\nvolume = max\n";
  const ParsedSettings parsed = LoadSettingsFile(path.string()).parsed;
  EXPECT_EQ(parsed.settings.volume, 30);
  ASSERT_EQ(parsed.warnings.size(), 1u);
  EXPECT_EQ(parsed.warnings[0].rfind(path.string() + ":2: volume", 0), 0u) << parsed.warnings[0];
}

// A write that stops part of the way (a full disk, here a file size limit)
// leaves the old file as it was and nothing beside it.
TEST_F(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
  const fs::path path = dir_ / "settings.conf";
  GameSettings old;
  old.volume = 42;
  ASSERT_EQ(SaveSettingsFile(path.string(), old), "");
  const std::string before = Contents(path);

  GameSettings next;
  next.volume = 7;
  std::string failed;
  {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;  // far less than the file's text
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    failed = SaveSettingsFile(path.string(), next);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
  }
  EXPECT_NE(failed.find("cannot write"), std::string::npos) << failed;
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, AFolderThatCannotBeMadeIsSaid) {
  std::ofstream(dir_ / "conf") << "a file where the folder should be";
  const std::string failed =
      SaveSettingsFile((dir_ / "conf" / "reveriscape" / "settings.conf").string(), {});
  EXPECT_NE(failed.find("cannot make the folder"), std::string::npos) << failed;
  EXPECT_EQ(Contents(dir_ / "conf"), "a file where the folder should be");
}
}  // namespace
