// The real game binary's command line, as a shell user meets it: help and
// version on standard output with status 0, a bad argument as one line on
// standard error with status 2, and in none of these cases a window (no
// display is given to it).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}

Outcome RunGame(const std::string& args) {
  const auto base =
      std::filesystem::temp_directory_path() / ("reveriscape-cl-" + std::to_string(::getpid()));
  const std::string out = base.string() + ".out", err = base.string() + ".err";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" +
                              std::string(REVERISCAPE_BINARY) + "' " + args + " >'" + out +
                              "' 2>'" + err + "' </dev/null";
  Outcome r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == s.size() - 1; }

// What was wrong, then how the game is used.
bool MistakeThenUsage(const std::string& s) {
  const size_t first = s.find('\n');
  return s.rfind("reveriscape: ", 0) == 0 && first != std::string::npos &&
         s.substr(first + 1) == "usage: reveriscape [OPTION]... (try 'reveriscape --help')\n";
}

TEST(GameBinaryCommandLine, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: reveriscape ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("reveriscape ", 0), 0u) << version.out;
  EXPECT_TRUE(OneLine(version.out)) << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(GameBinaryCommandLine, BadArgumentsGiveTheMistakeTheUsageAndStatusTwo) {
  const char* const cases[] = {
      "--bogus",           "extra",           "--window --fullscreen", "--record",
      "--record --window", "--plot times.svg"};
  for (const char* args : cases) {
    const Outcome r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_TRUE(MistakeThenUsage(r.err)) << args << ": " << r.err;
  }
  EXPECT_NE(RunGame("--bogus").err.find("'--bogus'"), std::string::npos);
  // Bytes of an argument that a terminal would act on are shown, not sent.
  const Outcome odd = RunGame("\"$(printf 'x\\033[2J\\007')\"");
  EXPECT_NE(odd.err.find("'x\\x1b[2J\\x07'"), std::string::npos) << odd.err;
}

// A replay is judged by the recording's final state; the game will not
// write over it, nor over the recording, before a window is even opened.
TEST(GameBinaryCommandLine, AReplayNeverWritesOverWhatItIsJudgedBy) {
  const auto rec =
      std::filesystem::temp_directory_path() / ("reveriscape-cl-" + std::to_string(::getpid()));
  std::ofstream(rec) << "frames 1\n";
  std::ofstream(rec.string() + ".state") << "{}\n";
  for (const std::string& out : {rec.string() + ".state", rec.string()}) {
    const Outcome r = RunGame("--timedemo '" + rec.string() + "' --state '" + out + "'");
    EXPECT_EQ(r.status, 2) << out;
    EXPECT_NE(r.err.find(" would overwrite "), std::string::npos) << r.err;
  }
  EXPECT_EQ(Slurp(rec), "frames 1\n");
  EXPECT_EQ(Slurp(rec.string() + ".state"), "{}\n");
}
}  // namespace
