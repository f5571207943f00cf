// Every file a window test writes (screenshots, recordings, the games'
// messages, the X server's log) goes into one folder of this program's
// own, removed when it ends, so nothing is left in /tmp even after a test
// that failed half-way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
class PrivateTempDir : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/reveriscape-window.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a folder in " << pattern;
    dir_ = pattern;
    // TEST_TMPDIR for ::testing::TempDir(), TMPDIR for everything else.
    setenv("TEST_TMPDIR", (dir_ + "/").c_str(), 1);
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};
[[maybe_unused]] ::testing::Environment* const kPrivateTempDir =
    ::testing::AddGlobalTestEnvironment(new PrivateTempDir);
}  // namespace
