// Started where there is no screen at all, the game says so in one line and
// ends with a failure status instead of running where nobody can see it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

TEST(NoDisplay, OneLineOnStandardErrorAndAFailureStatus) {
  const auto err = std::filesystem::temp_directory_path() /
                   ("reveriscape-nodisplay-" + std::to_string(::getpid()) + ".txt");
  const std::string command = "cd '" REVERISCAPE_BUILD_DIR
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "
                              "-u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 '" REVERISCAPE_BINARY
                              "' 2>'" +
                              err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(err);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string out = text.str();
  EXPECT_EQ(out.rfind("reveriscape: cannot open a display: ", 0), 0u) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
}
