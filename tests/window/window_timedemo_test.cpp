// A short recording shown as fast as the window allows, with its plot: the
// figures come as four lines of the expected shape, and the plot is an SVG
// picture of every frame timed, titled with the window's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/read_all.h"
#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

class WindowTimedemo : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    const std::string base =
        ::testing::TempDir() + "reveriscape_timedemo_" + std::to_string(getpid());
    recording_ = base + ".scn", figures_ = base + ".figures", plot_ = base + ".svg";
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    for (const std::string& p : {recording_, figures_, plot_}) std::remove(p.c_str());
  }
  std::string recording_, figures_, plot_;
};

TEST_F(WindowTimedemo, PrintsItsFiguresAndDrawsThePlot) {
  {
    std::ofstream scn(recording_);
    // The view scrolls for a while, then the hero stands.
    scn << "print off\nhold Right\nframes 60\nrelease all\nframes 20\n";
  }
  gameArgs_ = {"--timedemo", recording_, "--plot", plot_};
  gameStdout_ = figures_;
  ASSERT_NO_FATAL_FAILURE(RunGameToEnd(60s, "--timedemo"));

  const std::string figures = ReadAll(figures_);
  const std::string number = "([0-9]+\\.[0-9]+)";
  const std::regex lines(
      "timedemo: 80 frames in " + number + " s, " + number + " frames per second, " + number +
      " ms CPU per frame \\(the game, all threads\\)\n"
      "timedemo: frame times: median " +
      number + " ms, 99th percentile " + number + " ms, worst " + number +
      " ms\n"
      "timedemo: X server: (" +
      number +
      " ms CPU per frame \\((.+), pid ([0-9]+)\\)|not readable)\n"
      "timedemo: window ([0-9]+) x ([0-9]+), present path: (window surface|renderer .+)\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(figures, m, lines)) << figures;
  const double median = std::stod(m[4]), p99 = std::stod(m[5]), worst = std::stod(m[6]);
  EXPECT_GT(std::stod(m[2]), 0);
  EXPECT_GT(std::stod(m[3]), 0);  // the game's CPU
  EXPECT_GT(median, 0);
  EXPECT_LE(median, p99);
  EXPECT_LE(p99, worst);
  // The tests' own X server runs here, and its socket names it.
  if (!std::getenv("REVERISCAPE_TEST_HOST_DISPLAY")) {
    ASSERT_TRUE(m[8].matched) << "the X server was not read:\n" << figures;
    EXPECT_EQ(m[9].str().rfind("X", 0), 0u) << m[9];  // Xvfb, Xorg
  }

  const std::string svg = ReadAll(plot_);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(
      svg.find("reveriscape timedemo: " + m[11].str() + " x " + m[12].str() + ", " + m[13].str()),
      std::string::npos);
  EXPECT_NE(svg.find(">79 frames timed, worst "), std::string::npos);
  for (const char* mark :
       {"class=\"frames\"", "class=\"pace\"", "class=\"median\"", "class=\"p99\""})
    EXPECT_NE(svg.find(mark), std::string::npos) << mark;
}

TEST_F(WindowTimedemo, APlotThatCannotBeWrittenIsNamed) {
  {
    std::ofstream scn(recording_);
    scn << "print off\nframes 3\n";
  }
  // Run by hand: the game may be over before its window could be found.
  const std::string nowhere = plot_ + ".missing/times.svg";
  const std::string said = Output(std::string("cd '") + REVERISCAPE_BUILD_DIR + "' && '" +
                                  REVERISCAPE_BINARY + "' --timedemo '" + recording_ +
                                  "' --plot '" + nowhere + "' 2>&1 >/dev/null; echo status $?");
  EXPECT_NE(said.find("reveriscape: cannot write the plot '" + nowhere +
                      "': No such file or directory\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\nstatus 1\n"), std::string::npos) << said;
}
}  // namespace
