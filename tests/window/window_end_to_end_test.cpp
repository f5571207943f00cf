// The real game on the current display: its first frames show the menu bar
// and the status overlay in their places, and "exit" from the "File" menu,
// chosen with real mouse clicks, ends the process with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/sdl/menu_metrics.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a binary PPM (P6) as ImageMagick writes it, 8 or 16 bits a sample.
bool ReadPpm(const std::string& path, Screenshot& shot) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> shot.width >> shot.height >> maxval) || magic != "P6") return false;
  in.get();
  if (shot.width <= 0 || shot.height <= 0 || maxval <= 0 || maxval > 65535) return false;
  const int bytes = maxval > 255 ? 2 : 1;
  std::vector<unsigned char> raw(static_cast<size_t>(shot.width) * shot.height * 3 * bytes);
  if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size())))
    return false;
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    int c[3];
    for (int k = 0; k < 3; ++k) {
      const size_t at = (i * 3 + k) * bytes;
      const int v = bytes == 2 ? (raw[at] << 8 | raw[at + 1]) : raw[at];
      c[k] = v * 255 / maxval;
    }
    shot.pixels[i] = {c[0], c[1], c[2]};
  }
  return true;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// Where the renderer letterboxes the canvas (menu strip plus picture) on a
// screen of the given size: the largest scale that fits, centred.
struct Letterbox {
  double scale = 1, left = 0, top = 0;
  Letterbox(int screenW, int screenH) {
    scale = std::min(static_cast<double>(screenW) / kCanvasWidth,
                     static_cast<double>(screenH) / kCanvasHeight);
    left = (screenW - kCanvasWidth * scale) / 2;
    top = (screenH - kCanvasHeight * scale) / 2;
  }
  int X(double canvasX) const { return static_cast<int>(std::lround(left + canvasX * scale)); }
  int Y(double canvasY) const { return static_cast<int>(std::lround(top + canvasY * scale)); }
};

// Counts the screen pixels inside a canvas rectangle that pass a test.
int CountIn(const Screenshot& shot, const Letterbox& box, double x0, double y0, double x1,
            double y1, const std::function<bool(Rgb)>& test) {
  int n = 0;
  for (int y = std::max(0, box.Y(y0)); y < std::min(shot.height, box.Y(y1)); ++y)
    for (int x = std::max(0, box.X(x0)); x < std::min(shot.width, box.X(x1)); ++x)
      if (test(shot.At(x, y))) ++n;
  return n;
}

bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool MenuGrey(Rgb c) {
  return std::abs(c.r - 192) < 12 && std::abs(c.g - 192) < 12 && std::abs(c.b - 192) < 12;
}
bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }

class WindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need an X server";
    ASSERT_TRUE(Shell("command -v xdotool >/dev/null && command -v import >/dev/null"))
        << "xdotool and ImageMagick's import are needed to drive the window";
    shotPath_ = ::testing::TempDir() + "reveriscape_window_" + std::to_string(getpid()) + ".ppm";
  }

  void TearDown() override {
    if (child_ > 0) {  // still running: the test failed; leave no game behind
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    std::remove(shotPath_.c_str());
  }

  void StartGame() {
    // Under the address sanitizer the window system's libraries, loaded and
    // unloaded by SDL at run time, leave a few blocks that cannot be told
    // apart from ours; the game's own memory is checked by the other tests,
    // here only the exit status counts. Prepared before fork: the child
    // only changes directory and execs.
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0)
        asan = std::string(*e) + ":detect_leaks=0";
      else
        env.emplace_back(*e);
    }
    env.push_back(asan);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(REVERISCAPE_BINARY), nullptr};

    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      if (chdir(REVERISCAPE_BUILD_DIR) != 0) _exit(126);
      execve(REVERISCAPE_BINARY, argv, envp.data());
      _exit(127);
    }
  }

  bool Running() {
    if (child_ <= 0) return false;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) != child_) return true;
    exitStatus_ = status;
    child_ = -1;
    return false;
  }

  bool TakeScreenshot(Screenshot& shot) {
    return Shell("import -window root -depth 8 " + Quote(shotPath_) + " 2>/dev/null") &&
           ReadPpm(shotPath_, shot);
  }

  void Click(const Letterbox& box, double canvasX, double canvasY) {
    ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(box.X(canvasX)) + " " +
                      std::to_string(box.Y(canvasY)) + " click 1"));
  }

  pid_t child_ = -1;
  int exitStatus_ = -1;
  std::string shotPath_;
};

TEST_F(WindowEndToEnd, ShowsMenuAndOverlayAndExitsFromFileMenu) {
  StartGame();
  ASSERT_TRUE(WaitFor(15s, [&] {
    return !Running() || !Output("xdotool search --name '^reveriscape$' 2>/dev/null").empty();
  }));
  ASSERT_TRUE(Running()) << "the game ended at start-up, wait status " << exitStatus_;

  // The first frames: "FPS: " written in white at the picture's top-left,
  // just below the menu strip.
  Screenshot shot;
  auto overlayShown = [&] {
    if (!TakeScreenshot(shot)) return false;
    const Letterbox box(shot.width, shot.height);
    const double top = kMenuStripHeight;
    return CountIn(shot, box, 0, top, 40, top + 16, White) > 20;
  };
  ASSERT_TRUE(WaitFor(15s, overlayShown)) << "no overlay text seen below the menu strip";
  const Letterbox box(shot.width, shot.height);

  // The menu bar: the light-grey strip with dark captions at its left, and
  // the overlay never written over it.
  const int stripPixels =
      CountIn(shot, box, 400, 2, 640, kMenuStripHeight - 2, [](Rgb) { return true; });
  EXPECT_EQ(CountIn(shot, box, 400, 2, 640, kMenuStripHeight - 2, MenuGrey), stripPixels);
  EXPECT_GT(CountIn(shot, box, 0, 2, 40, kMenuStripHeight - 2, Dark), 10) << "no \"File\" caption";
  EXPECT_EQ(CountIn(shot, box, 0, 0, 641, kMenuStripHeight - 1, White), 0);

  // "File" opens its dropdown over the picture; "exit" in it ends the game.
  Click(box, kBarItemPadding + 4, kMenuStripHeight / 2.0);
  const double dropTop = kMenuStripHeight + kDropdownBorder;
  const double exitX = kDropdownBorder + kDropdownTextLeft + 4;
  ASSERT_TRUE(WaitFor(5s, [&] {
    Screenshot s;
    return TakeScreenshot(s) &&
           CountIn(s, box, exitX + 30, dropTop + 1, exitX + 34, dropTop + 3, MenuGrey) > 0;
  })) << "the \"File\" dropdown did not open";
  Click(box, exitX, dropTop + kDropdownItemHeight / 2.0);

  ASSERT_TRUE(WaitFor(5s, [&] { return !Running(); })) << "the game did not end after \"exit\"";
  ASSERT_TRUE(WIFEXITED(exitStatus_)) << "wait status " << exitStatus_;
  EXPECT_EQ(WEXITSTATUS(exitStatus_), 0);
}
}  // namespace
