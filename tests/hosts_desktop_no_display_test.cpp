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

namespace {
struct Ended {
  int status;
  std::string err;  // what the game wrote on standard error
};

// Runs the game with every way to a screen cleared, then `environment`
// (for env(1)) set.
Ended RunWithoutScreen(const std::string& tag, const std::string& environment) {
  const auto err = std::filesystem::temp_directory_path() /
                   ("reveriscape-nodisplay-" + std::to_string(::getpid()) + tag + ".txt");
  const std::string command =
      std::string("cd '" REVERISCAPE_BUILD_DIR "' && env -u DISPLAY -u WAYLAND_DISPLAY ") +
      "-u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " + environment +
      " '" REVERISCAPE_BINARY "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(err);
  return {status, text.str()};
}
}  // namespace

TEST(NoDisplay, OneLineOnStandardErrorAndAFailureStatus) {
  const Ended e = RunWithoutScreen("", "");
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 1);
  const std::string& out = e.err;
  EXPECT_EQ(out.rfind("reveriscape: cannot open a display: ", 0), 0u) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
}

// A display that is named but cannot be had: the same one line, naming what
// was asked for, and the failure status.
struct UnreachableDisplay {
  const char* name;
  const char* environment;  // for env(1), after DISPLAY and the driver are cleared
  const char* named;        // what the line must name
  const char* reason;       // and SDL's own reason (as SDL 2 words it)
};
void PrintTo(const UnreachableDisplay& c, std::ostream* os) { *os << c.name; }

class NoDisplayFor : public ::testing::TestWithParam<UnreachableDisplay> {};

TEST_P(NoDisplayFor, OneLineNamingWhatWasAskedFor) {
  const Ended e = RunWithoutScreen(std::string("-") + GetParam().name, GetParam().environment);
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 1);
  const std::string& out = e.err;
  EXPECT_EQ(out.rfind("reveriscape: cannot open a display: ", 0), 0u) << out;
  EXPECT_NE(out.find(GetParam().named), std::string::npos) << out;
  EXPECT_NE(out.find(GetParam().reason), std::string::npos) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
}

INSTANTIATE_TEST_SUITE_P(, NoDisplayFor,
                         ::testing::Values(
                             // No X server listens on so high a number.
                             UnreachableDisplay{"NoServerAtDisplay", "DISPLAY=:65000",
                                                "DISPLAY \":65000\"", "(x11,kmsdrm not available)"},
                             UnreachableDisplay{
                                 "UnknownVideoDriver", "SDL_VIDEODRIVER=no-such-driver",
                                 "SDL_VIDEODRIVER is \"no-such-driver\"", "not available"}),
                         [](const auto& info) { return std::string(info.param.name); });
