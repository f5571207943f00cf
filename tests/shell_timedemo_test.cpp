// The timedemo's figures: the spread of frame times, the CPU it counts
// (every thread of the game, another process's from /proc), its lines, and
// the plot it draws.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "1_platform/process_cpu.h"
#include "5_shell/timedemo/frame_time_plot.h"
#include "5_shell/timedemo/frame_time_spread.h"
#include "5_shell/timedemo/timedemo_report.h"

namespace {
// Checks the timedemo's arithmetic and output against small inputs worked out by hand. Lists of
// frame times go through SpreadOf, whose result feeds the plot, while the CPU readers are tried on
// a busy thread, on made-up stat lines and on this very process. SomeFigures and SomePlot build
// valid inputs that the tests then alter. The SVG is examined as text: WellFormed walks its tags,
// AttributeOf picks out one attribute, and Points and PointY turn the frame line into heights that
// can be compared.
TEST(FrameTimeSpread, MedianNearestRankPercentileAndWorst) {
  struct Case {
    const char* what;
    std::vector<double> ms;
    double median, p99, worst;
  };
  std::vector<double> hundred, twoHundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  for (int i = 1; i <= 200; ++i) twoHundred.push_back(i);
  const Case cases[] = {
      {"one frame", {4.5}, 4.5, 4.5, 4.5},
      {"equal times", {2, 2, 2, 2, 2}, 2, 2, 2},
      {"odd count, unsorted", {9, 1, 5}, 5, 9, 9},
      {"even count: between the middle two", {4, 1, 3, 2}, 2.5, 4, 4},
      // 99 % of 100 frames are at most the 99th; of 200, the 198th.
      {"100 frames", hundred, 50.5, 99, 100},
      {"200 frames", twoHundred, 100.5, 198, 200},
  };
  for (const Case& c : cases) {
    const FrameTimeSpread s = SpreadOf(c.ms);
    EXPECT_EQ(s.frames, c.ms.size()) << c.what;
    EXPECT_DOUBLE_EQ(s.medianMs, c.median) << c.what;
    EXPECT_DOUBLE_EQ(s.p99Ms, c.p99) << c.what;
    EXPECT_DOUBLE_EQ(s.worstMs, c.worst) << c.what;
  }
  // 99 % of 150 is 148.5, rounded up to rank 149, which is still a 1 ms frame. Only the worst
  // figure may show the single slow one.
  std::vector<double> oneSlow(149, 1.0);
  oneSlow.push_back(30);  // the 150th: above the 99th percentile's rank (149)
  EXPECT_DOUBLE_EQ(SpreadOf(oneSlow).p99Ms, 1);
  EXPECT_DOUBLE_EQ(SpreadOf(oneSlow).worstMs, 30);
  // An empty list has no middle and no rank to look up, so it must give zeros. The plot without
  // frames relies on this, as SomePlot calls SpreadOf on whatever list it gets.
  const FrameTimeSpread none = SpreadOf({});
  EXPECT_EQ(none.frames, 0u);
  EXPECT_EQ(none.worstMs, 0);
}

// This clock advances only while the calling thread is running on a CPU, so time spent waiting or
// asleep does not count.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's frames are shared out over threads (sound, enemy turns): the
// figure must count what another thread spends too.
TEST(ProcessCpu, CountsEveryThread) {
  // Both clocks are read before the thread starts, so its whole cost falls between the two
  // readings.
  const double before = ProcessCpuSeconds(), mineBefore = ThreadCpuSeconds();
  std::thread busy([] {
    const double start = ThreadCpuSeconds();
    // Volatile forces each increment to be carried out, and an unsigned counter may wrap without
    // harm. The loop ends by the thread's own CPU time, so on a loaded machine it takes longer but
    // still spends 0.03 s.
    volatile unsigned spin = 0;
    while (ThreadCpuSeconds() - start < 0.03) spin = spin + 1;
  });
  // Joining costs this thread almost no CPU and guarantees that the other has spent its full share
  // before the process clock is read again.
  busy.join();
  EXPECT_GE(ProcessCpuSeconds() - before, 0.03);
  EXPECT_LT(ThreadCpuSeconds() - mineBefore, 0.02);  // none of it was this thread's
}

TEST(ProcessCpu, TicksFromAStatLine) {
  // After the name come the state letter and ten numbers, then the two that are added: 250 + 31 =
  // 281.
  const char* tail = " S 1 2 3 4 5 6 7 8 9 10 250 31 0 0 20 0 1 0";  // utime 250, stime 31
  // Fields have to be counted from the last closing parenthesis. Counting from the first one in
  // the second name would take parts of the name for fields.
  EXPECT_EQ(CpuTicksInStatLine(std::string("812 (Xvfb)") + tail), 281u);
  // A program may call itself anything, parentheses and spaces included.
  EXPECT_EQ(CpuTicksInStatLine(std::string("9 (a) b (c d)") + tail), 281u);
  // In turn: an empty line, a name without parentheses, a line that ends before stime, and a utime
  // that is not a number. None may yield a partial sum such as 250.
  for (const char* bad : {"", "812 Xvfb S 1 2", "812 (Xvfb) S 1 2 3 4 5 6 7 8 9 10 250",
                          "812 (Xvfb) S 1 2 3 4 5 6 7 8 9 10 x 31 0"})
    EXPECT_FALSE(CpuTicksInStatLine(bad)) << bad;
}

#if defined(__linux__)
// The test's own pid serves as the other process because it certainly exists. Its CPU time may
// still be 0, since the ticks are coarse and the test may have used less than one.
TEST(ProcessCpu, AnotherProcessFromProc) {
  const std::optional<double> self = OtherProcessCpuSeconds(getpid());
  ASSERT_TRUE(self);
  EXPECT_GE(*self, 0);
  EXPECT_FALSE(OtherProcessName(getpid()).empty());
  EXPECT_FALSE(OtherProcessCpuSeconds(0));
  EXPECT_FALSE(OtherProcessCpuSeconds(-1));
  EXPECT_FALSE(OtherProcessCpuSeconds(999999999));  // above any pid Linux hands out
}
#endif

// Five frames shown have four intervals between them, and the four times add up to the 8 ms in
// seconds. Change one of these and the others must follow. The X server's fields stay unset for
// the tests to fill in.
TimedemoFigures SomeFigures() {
  TimedemoFigures f;
  f.framesShown = 5;
  f.frameMs = {1, 1, 2, 4};
  f.seconds = 0.008;
  f.gameCpuSeconds = 0.002;
  f.windowWidth = 1920;
  f.windowHeight = 1080;
  f.presentPath = "window surface";
  return f;
}

TEST(TimedemoReport, OneFigureALine) {
  TimedemoFigures f = SomeFigures();
  f.xServerCpuSeconds = 0.003;
  f.xServerName = "Xvfb";
  f.xServerPid = 812;
  // Rates are per interval, not per frame shown: 4 / 0.008 s is 500 a second, 2 ms / 4 is 0.500 ms
  // for the game and 3 ms / 4 is 0.750 ms for the X server. The median lies between 1 and 2, and
  // rank 4 of 4 is both the 99th percentile and the worst.
  EXPECT_EQ(TimedemoReport(f),
            "timedemo: 5 frames in 0.008 s, 500.0 frames per second, 0.500 ms CPU per frame (the "
            "game, all threads)\n"
            "timedemo: frame times: median 1.500 ms, 99th percentile 4.000 ms, worst 4.000 ms\n"
            "timedemo: X server: 0.750 ms CPU per frame (Xvfb, pid 812)\n"
            "timedemo: window 1920 x 1080, present path: window surface\n");
  EXPECT_EQ(TimedemoPlotTitle(f),
            "reveriscape timedemo: 1920 x 1080, window surface, 500 frames per second");
}

TEST(TimedemoReport, SaysWhatItCannotTell) {
  TimedemoFigures f = SomeFigures();
  EXPECT_NE(TimedemoReport(f).find("\ntimedemo: X server: not readable\n"), std::string::npos);
  // With no interval there is nothing to divide by, so the rate, spread and CPU lines are all left
  // out and only the window line remains.
  f.framesShown = 1;  // one frame: nothing between two frames to time
  f.frameMs.clear();
  f.seconds = 0;
  EXPECT_EQ(TimedemoReport(f),
            "timedemo: 1 frame shown, too few to time\n"
            "timedemo: window 1920 x 1080, present path: window surface\n");
}

// Well-formed XML: every element closed in order, attributes quoted, text
// and attributes free of bare '<' and of '&' outside an entity. The names of
// the elements, in order.
bool WellFormed(const std::string& xml, std::vector<std::string>& names, std::string& why) {
  // Holds the elements still open, innermost last. Each failure below uses the comma operator to
  // store the reason in why and then return false.
  std::vector<std::string> open;
  const std::regex entity("^&(amp|lt|gt|quot|apos);");
  for (std::size_t i = 0; i < xml.size();) {
    if (xml[i] == '&') {
      // Eight characters are enough for the longest entity accepted, and the pattern is anchored
      // to the ampersand. After a match only the ampersand is skipped, as the rest reads as plain
      // text.
      if (!std::regex_search(xml.substr(i, 8), entity))
        return why = "bare & at " + std::to_string(i), false;
      ++i;
      continue;
    }
    if (xml[i] != '<') {
      ++i;
      continue;
    }
    if (xml.compare(i, 2, "<?") == 0) {
      i = xml.find("?>", i);
      if (i == std::string::npos) return why = "unclosed <?", false;
      i += 2;
      continue;
    }
    std::size_t end = i + 1;
    bool quoted = false;
    // A '>' inside quotes does not end the tag, so quotes are tracked while looking for its end.
    while (end < xml.size() && (quoted || xml[end] != '>')) {
      if (xml[end] == '"') quoted = !quoted;
      if (quoted && (xml[end] == '<')) return why = "< in an attribute", false;
      if (quoted && xml[end] == '&' && !std::regex_search(xml.substr(end, 8), entity))
        return why = "bare & in an attribute", false;
      ++end;
    }
    if (end >= xml.size()) return why = "unclosed tag at " + std::to_string(i), false;
    const std::string tag = xml.substr(i + 1, end - i - 1);
    if (tag.empty()) return why = "empty tag", false;
    // A closing tag must name the innermost open element, so overlapping elements fail even when
    // their counts match.
    if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1))
        return why = "</" + tag.substr(1) + "> closes " + (open.empty() ? "nothing" : open.back()),
               false;
      open.pop_back();
    } else {
      const std::string name = tag.substr(0, tag.find_first_of(" \n/"));
      names.push_back(name);
      // A tag ending in a slash closes itself and must not wait for a closing tag.
      if (tag.back() != '/') open.push_back(name);
    }
    i = end + 1;
  }
  if (!open.empty()) return why = "<" + open.back() + "> never closed", false;
  return true;
}

// The value of one attribute of the first element with this class.
std::string AttributeOf(const std::string& svg, const std::string& cls, const std::string& attr) {
  // The search runs forward from the class, so the wanted attribute must be written after it in
  // the same tag. A match beyond the tag's end belongs to a later element and counts as missing.
  // The empty result then makes std::stod throw, which fails the calling test.
  const std::size_t at = svg.find("class=\"" + cls + "\"");
  if (at == std::string::npos) return "";
  const std::size_t tagEnd = svg.find('>', at);
  const std::size_t a = svg.find(" " + attr + "=\"", at);
  if (a == std::string::npos || a > tagEnd) return "";
  // The 3 covers the leading space, the equals sign and the opening quote: for y1 the value starts
  // 5 characters after the match.
  const std::size_t from = a + attr.size() + 3;
  return svg.substr(from, svg.find('"', from) - from);
}

FrameTimePlot SomePlot(std::vector<double> ms) {
  FrameTimePlot p;
  p.title = "reveriscape timedemo: 1920 x 1080, window surface";
  // The spread must be taken before the next line moves the list away.
  p.spread = SpreadOf(ms);
  p.frameMs = std::move(ms);
  p.paceMs = 10;
  return p;
}

std::vector<std::string> Points(const std::string& svg) {
  std::istringstream in(AttributeOf(svg, "frames", "points"));
  std::vector<std::string> points;
  for (std::string p; in >> p;) points.push_back(p);
  return points;
}

double PointY(const std::string& point) { return std::stod(point.substr(point.find(',') + 1)); }

TEST(FrameTimePlot, AnSvgWithTheFramesThePaceAndTheSpreadMarked) {
  // Sorted, the times are 1, 1, 1, 1.5, 2 and 14, so the median is 1.25 and rank 6 of 6 gives 14.
  // The pace of 10 lies between them, which fixes the order of the three levels checked below.
  FrameTimePlot plot = SomePlot({1, 2, 1.5, 1, 14, 1});
  plot.title = "recording \"a&b\" <1>";
  const std::string svg = FrameTimePlotSvg(plot);
  std::vector<std::string> names;
  std::string why;
  ASSERT_TRUE(WellFormed(svg, names, why)) << why << "\n" << svg;
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "svg");
  EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("recording &quot;a&amp;b&quot; &lt;1&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">median 1.25 ms<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">99th percentile 14.0 ms<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">pace of play 10 ms (100 frames per second)<"), std::string::npos);
  EXPECT_NE(svg.find(">frame<"), std::string::npos);
  EXPECT_NE(svg.find(">ms per frame<"), std::string::npos);

  // One point a frame, left to right; slower frames higher up (SVG's y
  // grows downwards), the levels where their figures put them.
  const std::vector<std::string> points = Points(svg);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_LT(PointY(points[4]), PointY(points[1]));
  const double median = std::stod(AttributeOf(svg, "median", "y1"));
  const double pace = std::stod(AttributeOf(svg, "pace", "y1"));
  const double p99 = std::stod(AttributeOf(svg, "p99", "y1"));
  EXPECT_GT(median, pace);
  EXPECT_GT(pace, p99);
  EXPECT_DOUBLE_EQ(PointY(points[4]), p99);  // the worst frame is the 99th percentile here
  EXPECT_GE(p99, 56);                        // still inside the plot
}

TEST(FrameTimePlot, ManyFramesKeepTheirSlowestInSight) {
  // One slow frame in 20,000 leaves the 99th percentile at 1 ms, so only the drawn line can reveal
  // it. Thinning the points by taking every nth frame would probably drop it.
  std::vector<double> ms(20000, 1.0);
  ms[12345] = 25;
  const std::string svg = FrameTimePlotSvg(SomePlot(ms));
  std::vector<std::string> names;
  std::string why;
  ASSERT_TRUE(WellFormed(svg, names, why)) << why;
  const std::vector<std::string> points = Points(svg);
  EXPECT_LT(points.size(), 4000u);  // a point or two per column of pixels, not 20,000
  // The smallest y is the highest point, so the search starts from a value far below the picture.
  double highest = 1e9;
  for (const std::string& p : points) highest = std::min(highest, PointY(p));
  EXPECT_LT(highest, std::stod(AttributeOf(svg, "pace", "y1")));  // the 25 ms frame shows
}

TEST(FrameTimePlot, NoFramesStillAPicture) {
  const std::string svg = FrameTimePlotSvg(SomePlot({}));
  std::vector<std::string> names;
  std::string why;
  EXPECT_TRUE(WellFormed(svg, names, why)) << why;
  EXPECT_NE(svg.find("no frames timed"), std::string::npos);
}

TEST(FrameTimePlot, WritesTheFileOrSaysWhyNot) {
  // The pid keeps test runs going on at the same time from writing to the same file.
  const std::string path =
      ::testing::TempDir() + "timedemo_plot_" + std::to_string(getpid()) + ".svg";
  const FrameTimePlot plot = SomePlot({1, 2, 3});
  EXPECT_EQ(WriteFrameTimePlot(plot, path), "");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), FrameTimePlotSvg(plot));
  std::remove(path.c_str());

  // The returned text is the system's own wording for the error: here the folder does not exist,
  // and below the path is itself a folder.
  EXPECT_EQ(WriteFrameTimePlot(plot, path + ".missing/plot.svg"), "No such file or directory");
  EXPECT_EQ(WriteFrameTimePlot(plot, ::testing::TempDir()), "Is a directory");
  if (access("/dev/full", W_OK) == 0) {  // a disk that is full
    // This device opens normally and refuses the data, so the error may appear only when buffered
    // text is flushed. A writer that checked just the opening would report success.
    EXPECT_EQ(WriteFrameTimePlot(plot, "/dev/full"), "No space left on device");
  }
}
}  // namespace
