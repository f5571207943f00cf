// Every game a test program starts, and the program itself, keeps its
// settings in a folder made for the run and gone after it: never in the
// player's own ~/.config, however the tests are run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {
class PrivateConfigHome : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string prefix = ::testing::TempDir() + "reveriscape_config_home_";
    if (const char* old = getenv("XDG_CONFIG_HOME")) {
      // A death test's child, run afresh, may end without tearing down:
      // the folder stays its parent's to make and remove.
      if (std::string(old).rfind(prefix, 0) == 0) return;
      old_ = old;
    }
    std::string dir = prefix + "XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (dir_.empty()) return;
    if (old_)
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
  std::optional<std::string> old_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateConfigHome =
    ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);
}  // namespace
