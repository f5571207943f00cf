/*
 * Runs the real game as a child process and plays it from outside: xdotool supplies pointer and
 * keys, ImageMagick's import supplies screenshots. StartGame forks the game into a process group
 * of its own, and the waiting methods poll until a window, a picture or an exit appears. Each
 * successful screenshot also refreshes box_, the mapping from canvas to screen coordinates that
 * Click uses, so a screenshot has to come before a click. Running reaps the child and keeps its
 * wait status for the exit checks, while group_ outlives it so that TearDown can still end
 * leftovers.
 */
#include "tests/window/game_window_driver.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "1_platform/canvas_layout.h"
#include "5_shell/sdl/menu_metrics.h"
#include "tests/window/test_screen.h"

using namespace std::chrono_literals;

// Reads a binary PPM and scales its samples to 0..255. On false the shot may already hold a new
// width and height without matching pixels, so use it only after true.
bool ReadPpm(const std::string& path, Screenshot& shot) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> shot.width >> shot.height >> maxval) || magic != "P6") return false;
  // Exactly one whitespace byte separates the header from the samples; skipping more could swallow
  // pixel data that looks like whitespace.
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
      // Two-byte samples come high byte first. Bytes 128 and 0 give 32768, which with a maxval of
      // 65535 scales to 127.
      const int v = bytes == 2 ? (raw[at] << 8 | raw[at + 1]) : raw[at];
      c[k] = v * 255 / maxval;
    }
    shot.pixels[i] = {c[0], c[1], c[2]};
  }
  return true;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Returns what the command printed, or an empty string if it could not be started. The exit status
// is dropped, so callers judge by parsing the text.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Polls about every 100 ms. The limit is checked only between calls, so a slow condition can
// overrun it.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  // One last try, for a condition that came true during the final sleep; it also means a zero
  // limit still tests once.
  return done();
}

// One scale, taken from the fitted width, serves both axes. The window's position is added so that
// results are screen coordinates.
Letterbox::Letterbox(int windowX, int windowY, int windowW, int windowH) {
  const CanvasLayout l = FitCanvas(kCanvasWidth, kCanvasHeight, windowW, windowH);
  scale = static_cast<double>(l.width) / kCanvasWidth;
  left = windowX + l.left;
  top = windowY + l.top;
}

int Letterbox::X(double canvasX) const {
  return static_cast<int>(std::lround(left + canvasX * scale));
}

int Letterbox::Y(double canvasY) const {
  return static_cast<int>(std::lround(top + canvasY * scale));
}

Rgb CanvasPixel(const Screenshot& shot, const Letterbox& box, int canvasX, int canvasY) {
  // Aims at the middle of the canvas pixel, away from blended edges. With left 10 and scale 2,
  // canvas column 3 covers screen columns 16 and 17, and 10 + 3.5 * 2 picks 17.
  const int x = static_cast<int>(box.left + (canvasX + 0.5) * box.scale);
  const int y = static_cast<int>(box.top + (canvasY + 0.5) * box.scale);
  return shot.At(std::clamp(x, 0, shot.width - 1), std::clamp(y, 0, shot.height - 1));
}

// Counts screen pixels, not canvas pixels, so the result grows with the scale. The right and
// bottom edges are excluded, and an area outside the shot counts as 0.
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
bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

// Share of canvas pixels, 0 to 1, that agree once the scene has moved left by shift. With shift
// 10, what was at column 50 before is looked for at column 40 after. The rightmost shift columns
// have no partner and are left out; if none remain the result is 0.
double SceneMatch(const Screenshot& before, const Screenshot& after, const Letterbox& box,
                  int shift) {
  constexpr int kTop = kMenuStripHeight + 110;  // below the overlay text and the compass
  int same = 0, all = 0;
  for (int y = kTop; y < kCanvasHeight; ++y)
    for (int x = 0; x + shift < kCanvasWidth; ++x, ++all)
      same += Near(CanvasPixel(after, box, x, y), CanvasPixel(before, box, x + shift, y));
  return all ? static_cast<double>(same) / all : 0;
}

void GameWindowTest::SetUp() {
  const TestScreen screen = UseTestScreen();
  // A screen that cannot be had skips the test, while any other state but Up fails it.
  if (screen.state == TestScreen::State::Unavailable) GTEST_SKIP() << screen.why;
  ASSERT_EQ(screen.state, TestScreen::State::Up) << screen.why;
  ASSERT_TRUE(Shell("command -v xdotool >/dev/null && command -v import >/dev/null"))
      << "xdotool and ImageMagick's import are needed to drive the window";
  // The process id keeps test programs running side by side from overwriting each other's shots.
  shotPath_ = ::testing::TempDir() + "reveriscape_window_" + std::to_string(getpid()) + ".ppm";
  std::string config = ::testing::TempDir() + "reveriscape_config_XXXXXX";
  // mkdtemp writes the final name over the X's in place. configHome_ is set only after it
  // succeeds, so TearDown never removes a directory that was not made here.
  ASSERT_NE(mkdtemp(config.data()), nullptr);
  configHome_ = config;
}

void GameWindowTest::TearDown() {
  // Still running: the test failed; leave no game (and no box of its) behind.
  if (!NothingLeftRunning()) kill(-group_, SIGKILL);
  // child_ is still positive only if Running has not reaped the game; the kill above keeps this
  // wait from blocking.
  if (child_ > 0) {
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  std::remove(shotPath_.c_str());
  if (!configHome_.empty()) std::filesystem::remove_all(configHome_);
}

// Takes NAME=value; a later value replaces an earlier one of the same name. The name is compared
// with its '=', so FOO= does not match FOOBAR=1.
void GameWindowTest::AddEnv(const std::string& variable) {
  const std::string name = variable.substr(0, variable.find('=') + 1);
  std::erase_if(extraEnv_, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
  extraEnv_.push_back(variable);
}

void GameWindowTest::StartGame(const std::vector<std::string>& args) {
  // Under the address sanitizer the leak checker looks at every game that
  // ends by itself; the few blocks that system libraries keep past SDL_Quit
  // are named in the suppression file. Prepared before fork: the child
  // only changes directory and execs.
  std::vector<std::string> env;
  // True if AddEnv has set the same name. Such variables are not copied from the test's own
  // environment, so the test's value is the one the game sees.
  auto setHere = [&](const std::string& variable) {
    return std::any_of(extraEnv_.begin(), extraEnv_.end(), [&](const std::string& extra) {
      return variable.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    });
  };
  std::string lsan = "LSAN_OPTIONS=suppressions=" REVERISCAPE_SOURCE_DIR
                     "/tests/system_libraries.lsan.supp:print_suppressions=0";
  for (char** e = environ; *e; ++e) {
    // Options inherited from the caller are kept and the suppression file is appended to them.
    if (std::string(*e).rfind("LSAN_OPTIONS=", 0) == 0)
      lsan = std::string(*e) + ":suppressions=" REVERISCAPE_SOURCE_DIR
                               "/tests/system_libraries.lsan.supp:print_suppressions=0";
    else if (!setHere(*e) && std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0)
      env.emplace_back(*e);
  }
  if (!setHere(lsan)) env.push_back(lsan);
  // Never the player's own settings, nor another test's.
  if (!setHere("XDG_CONFIG_HOME=")) env.push_back("XDG_CONFIG_HOME=" + configHome_);
  env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
#if defined(__SANITIZE_THREAD__)
  // The software GL driver's own worker threads are beyond the thread
  // checker's sight; their reports are not the game's.
  env.push_back("TSAN_OPTIONS=suppressions=" REVERISCAPE_SOURCE_DIR
                "/tests/window/gl_driver.tsan.supp");
#endif
  // These pointers lead into the strings of env, so env must not change from here until execve.
  // The same holds for argv and argStore.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore{binary_};
  argStore.insert(argStore.end(), gameArgs_.begin(), gameArgs_.end());
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = gameStdout_;

  const char* dir = workDir_.c_str();
  const char* binary = binary_.c_str();
  const bool removeDir = removeWorkDir_;
  const char* errorFile = errorFile_.empty() ? nullptr : errorFile_.c_str();
  child_ = fork();
  ASSERT_GE(child_, 0);
  if (child_ == 0) {
    // Its own group lets TearDown reach the game and whatever it has started with one kill,
    // without hitting the test itself.
    setpgid(0, 0);
    if (errorFile) {
      const int fd = open(errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // A missing error file is tolerated and stderr stays as it was, unlike stdout below, where
      // failure ends the child.
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    if (!out.empty()) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // _exit skips the exit handlers and stdio buffers copied from the test process. Status 126
      // marks failed preparation, 127 a failed execve.
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    }
    if (chdir(dir) != 0) _exit(126);
    // Removed after entering it, so the game starts in a working directory that no longer exists.
    // rmdir only succeeds on an empty one.
    if (removeDir && rmdir(dir) != 0) _exit(126);
    execve(binary, argv.data(), envp.data());
    _exit(127);
  }
  setpgid(child_, child_);  // whichever of the two runs first
  // Kept after Running sets child_ to -1, because other members of the group may outlive the game.
  group_ = child_;
}

// Affects only later calls of StartGame, which run binary_. The directory must exist already.
void GameWindowTest::UseGameCopyIn(const std::string& dir) {
  binary_ = dir + "/reveriscape";
  std::filesystem::copy_file(REVERISCAPE_BINARY, binary_,
                             std::filesystem::copy_options::overwrite_existing);
}

void GameWindowTest::StartGameAndWaitForWindow(const std::vector<std::string>& args) {
  StartGame(args);
  // A failed ASSERT leaves only the function it stands in, so the caller has to look for it.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor(15s, [&] {
    // A game that has died ends the wait at once; the check after the loop then reports its status
    // instead of a missing window.
    if (!Running()) return true;
    // By the pid SDL puts on the window (_NET_WM_PID), not by a name any
    // other program's window may have.
    std::istringstream ids(
        Output("xdotool search --pid " + std::to_string(child_) + " 2>/dev/null"));
    return static_cast<bool>(ids >> window_);
  })) << "no window of the game's appeared";
  ASSERT_TRUE(Running()) << "the game ended at start-up, wait status " << exitStatus_;
}

void GameWindowTest::SendSignal(int signal) {
  ASSERT_GT(child_, 0) << "no game to signal";  // kill(-1) would reach every process
  ASSERT_EQ(kill(child_, signal), 0);
}

// Signal 0 delivers nothing and only asks whether the group exists. A game that has ended but is
// not yet reaped still counts, so call Running first.
bool GameWindowTest::NothingLeftRunning() const {
  return group_ <= 0 || (kill(-group_, 0) != 0 && errno == ESRCH);
}

void GameWindowTest::StartGameAndWaitForFrames(const std::vector<std::string>& args) {
  ParkPointer();
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow(args));

  // The first frames: "FPS: " written in white at the picture's top-left,
  // just below the menu strip.
  Screenshot shot;
  ASSERT_TRUE(WaitFor(15s, [&] {
    if (!TakeScreenshot(shot)) return false;
    const double top = kMenuStripHeight;
    // More than 20 white pixels in a 40 by 16 canvas area count as text, which tolerates a few
    // stray bright ones.
    return CountIn(shot, box_, 0, top, 40, top + 16, White) > 20;
  })) << "no overlay text seen below the menu strip";
  FocusWindow();
}

// Without a window manager nobody hands out the focus: set it directly
// (XSetInputFocus) and check that it took.
void GameWindowTest::FocusWindow() {
  ASSERT_TRUE(WaitFor(5s, [&] {
    // The timeout keeps --sync from waiting forever. Its result is ignored, since the query below
    // decides.
    Shell("timeout 2 xdotool windowfocus --sync " + window_ + " 2>/dev/null");
    std::istringstream focused(Output("xdotool getwindowfocus 2>/dev/null"));
    std::string id;
    return focused >> id && id == window_;
  })) << "the game's window did not get the keyboard focus";
}

// Checks without blocking. The first call after the game ends reaps it and stores the status;
// later calls return false from child_ alone, so the status is not collected twice.
bool GameWindowTest::Running() {
  if (child_ <= 0) return false;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return true;
  exitStatus_ = status;
  child_ = -1;
  return false;
}

bool GameWindowTest::TakeScreenshot(Screenshot& shot) {
  if (!Shell("import -window root -depth 8 '" + shotPath_ + "' 2>/dev/null") ||
      !ReadPpm(shotPath_, shot))
    return false;
  // Captures show the whole root window, so a known window geometry places the canvas inside it;
  // otherwise the game is taken to fill the screen.
  box_ = window_geometry_.w > 0 ? Letterbox(window_geometry_.x, window_geometry_.y,
                                            window_geometry_.w, window_geometry_.h)
                                : Letterbox(shot.width, shot.height);
  return true;
}

// Picks the numbers after fixed labels in xwininfo's text. False means a label was missing, for
// instance because the window is gone, and g may then be partly filled.
bool GameWindowTest::WindowGeometry(ScreenArea& g) {
  const std::string info = Output("xwininfo -id " + window_ + " 2>/dev/null");
  auto field = [&](const std::string& name, int& out) {
    const size_t at = info.find(name);
    if (at == std::string::npos) return false;
    out = std::atoi(info.c_str() + at + name.size());
    return true;
  };
  return field("Absolute upper-left X:", g.x) && field("Absolute upper-left Y:", g.y) &&
         field("Width:", g.w) && field("Height:", g.h);
}

// Uses box_ from the last successful screenshot, so take a new one if the window has moved or
// changed size.
void GameWindowTest::Click(double canvasX, double canvasY) {
  ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(box_.X(canvasX)) + " " +
                    std::to_string(box_.Y(canvasY)) + " click 1"));
}

void GameWindowTest::HoldKey(const std::string& key, std::chrono::milliseconds hold) {
  FocusWindow();
  if (HasFatalFailure()) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", hold.count() / 1000.0);
  // A single xdotool run presses, waits and releases, so process start-up does not stretch the
  // hold. A hold of 250 ms is passed as 0.250.
  ASSERT_TRUE(Shell("xdotool keydown " + key + " sleep " + seconds + " keyup " + key));
}

// Several keys separated by spaces are struck in turn, 150 ms apart, so that the game can see each
// one.
void GameWindowTest::TapKeys(const std::string& keys) {
  FocusWindow();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shell("xdotool key --delay 150 " + keys));
}

void GameWindowTest::PressKeys(const std::string& combo) {
  FocusWindow();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shell("xdotool key " + combo));
}

// Moves the pointer to the last pixel at the bottom right, away from the menu and the overlay
// text; a 1024 by 768 display gives 1023, 767.
void GameWindowTest::ParkPointer() {
  std::istringstream size(Output("xdotool getdisplaygeometry 2>/dev/null"));
  int w = 0, h = 0;
  ASSERT_TRUE(size >> w >> h) << "cannot read the display's size";
  ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(w - 1) + " " + std::to_string(h - 1)));
}

bool GameWindowTest::OpenFileMenu(std::chrono::milliseconds limit) {
  Click(kBarItemPadding + 4, kMenuStripHeight / 2.0);
  if (HasFatalFailure()) return false;
  // The dropdown's grey right of "exit" shows it open.
  const double dropTop = kMenuStripHeight + kDropdownBorder;
  const double exitX = kDropdownBorder + kDropdownTextLeft + 4;
  return WaitFor(limit, [&] {
    Screenshot s;
    // One grey pixel in this small patch is enough. It lies 30 canvas units right of the click
    // point on "exit", clear of the text. The screenshot also refreshes box_ for the next click.
    return TakeScreenshot(s) &&
           CountIn(s, box_, exitX + 30, dropTop + 1, exitX + 34, dropTop + 3, MenuGrey) > 0;
  });
}

// The File menu must already be open, so call OpenFileMenu first. The click lands half an item's
// height below the dropdown's border, on its first entry.
void GameWindowTest::ClickFileExit() {
  Click(kDropdownBorder + kDropdownTextLeft + 4,
        kMenuStripHeight + kDropdownBorder + kDropdownItemHeight / 2.0);
}

void GameWindowTest::ExpectExitWithin(std::chrono::milliseconds limit, const std::string& after,
                                      int status) {
  ASSERT_TRUE(WaitFor(limit, [&] { return !Running(); })) << "the game did not end after " << after;
  // A game ended by a signal has no exit code and fails here, before its status is compared.
  ASSERT_TRUE(WIFEXITED(exitStatus_)) << "wait status " << exitStatus_;
  EXPECT_EQ(WEXITSTATUS(exitStatus_), status) << "after " << after;
}

// For runs that are expected to end by themselves: it waits for no window and sends no input.
void GameWindowTest::RunGameToEnd(std::chrono::milliseconds limit, const std::string& what,
                                  int status) {
  StartGame({});
  if (HasFatalFailure()) return;
  ExpectExitWithin(limit, what, status);
}
