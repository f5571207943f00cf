#pragma once
// Drives the real game on the current X display for the window tests: starts
// the binary from the build directory, finds and focuses its window, presses
// keys and clicks through xdotool, and reads the screen back with
// ImageMagick's import. Screen pixels are mapped back to canvas pixels (menu
// strip plus picture) through the renderer's letterbox.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a binary PPM (P6) as ImageMagick writes it, 8 or 16 bits a sample.
bool ReadPpm(const std::string& path, Screenshot& shot);

// Runs a shell command; true when it exits with status 0.
bool Shell(const std::string& command);
// A shell command's standard output.
std::string Output(const std::string& command);

// Polls `done` every 100 ms until it holds or `limit` has passed.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done);

// Where the game puts the canvas on a full screen of the given size, or in
// a window at a place on the screen: whole screen pixels per canvas pixel
// when twice the canvas fits, else the largest fit; centred (the game's
// own layout).
struct Letterbox {
  double scale = 1;
  int left = 0, top = 0;
  Letterbox(int screenW, int screenH) : Letterbox(0, 0, screenW, screenH) {}
  Letterbox(int windowX, int windowY, int windowW, int windowH);
  int X(double canvasX) const;
  int Y(double canvasY) const;
};

// The screen pixel in the middle of a canvas pixel's block: the canvas
// pixel's own colour, whatever the scale.
Rgb CanvasPixel(const Screenshot& shot, const Letterbox& box, int canvasX, int canvasY);

// Counts the screen pixels inside a canvas rectangle that pass a test.
int CountIn(const Screenshot& shot, const Letterbox& box, double x0, double y0, double x1,
            double y1, const std::function<bool(Rgb)>& test);

// The share of picture pixels (below the overlay's lines) where `after`
// shows what `before` showed `shift` canvas pixels further right.
double SceneMatch(const Screenshot& before, const Screenshot& after, const Letterbox& box,
                  int shift);

bool White(Rgb c);
bool MenuGrey(Rgb c);
bool Dark(Rgb c);
// Equal up to the rounding of different renderers' blending.
bool Near(Rgb a, Rgb b);

// A rectangle of the screen, in screen pixels.
struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// A fixture base for tests that run the game: the derived fixture's name
// starts with "Window". Runs on the tests' own screen (test_screen.h), and
// skips without one; kills a game that a failed test left behind.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game in the build directory (where "sound.dxg" is), waits for
  // its window, gives it the keyboard and waits for the first frames (the
  // overlay's white text below the menu strip). Fails the test otherwise.
  void StartGameAndWaitForFrames(const std::vector<std::string>& args = {});
  // Starts the game and waits only for its window to exist (hidden while a
  // message box shows), without focusing it.
  void StartGameAndWaitForWindow(const std::vector<std::string>& args = {});
  // Where the next game starts; the build directory unless set. With
  // `removeAtStart` the game's process removes that directory before the
  // game starts, so it runs in a directory that no longer exists.
  void SetWorkDir(const std::string& dir, bool removeAtStart = false) {
    workDir_ = dir;
    removeWorkDir_ = removeAtStart;
  }
  // Starts the next games from a copy of the game's program in `dir`, away
  // from the "sound.dxg" beside the built one.
  void UseGameCopyIn(const std::string& dir);
  // A variable ("NAME=value") for the next game's environment, in place of
  // one of the same name set before.
  void AddEnv(const std::string& variable);
  // The folder the game reads and writes its settings in (XDG_CONFIG_HOME):
  // a fresh one for each test, kept across the test's games.
  const std::string& ConfigHome() const { return configHome_; }
  // Sends the next game's standard error to this file.
  void SetErrorFile(const std::string& path) { errorFile_ = path; }
  void SendSignal(int signal);
  // The game runs in a process group of its own; true once no process of it
  // (a message box's included) is left.
  bool NothingLeftRunning() const;

  bool Running();
  // The game's process while it runs (its windows carry it as _NET_WM_PID),
  // and its wait status once Running() has seen it end.
  pid_t GamePid() const { return child_; }
  int ExitStatus() const { return exitStatus_; }
  // The X window id of the game's window, as xdotool and xprop take it.
  const std::string& WindowId() const { return window_; }
  bool TakeScreenshot(Screenshot& shot);
  // The game window's inside, in screen pixels.
  bool WindowGeometry(ScreenArea& g);
  // Lays later screenshots' letterbox out in the window's place (for a
  // window that does not cover the screen); an empty area: the whole screen.
  void FollowWindow(const ScreenArea& g) { window_geometry_ = g; }
  // The letterbox of the last screenshot taken.
  const Letterbox& Box() const { return box_; }

  void Click(double canvasX, double canvasY);
  // Holds an X key (xdotool's name) down in the game's window for a while:
  // long enough for several frames to see it, as the game reads key states
  // once a frame rather than key presses.
  void HoldKey(const std::string& key, std::chrono::milliseconds hold);
  // Presses and releases X keys one after another (xdotool's names, spaces
  // between), as a player taps them.
  void TapKeys(const std::string& keys);
  // Gives the game's window the keyboard focus and checks that it took.
  void FocusWindow();
  // Presses a key combination (xdotool's form, e.g. "alt+Return") once.
  void PressKeys(const std::string& combo);
  // Puts the pointer out of the menu bar's way, in the screen's bottom-right corner.
  void ParkPointer();
  // Clicks "File" in the menu bar and waits for its dropdown to show;
  // false when it did not open within `limit`.
  bool OpenFileMenu(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Clicks "exit" in the open "File" dropdown.
  void ClickFileExit();

  // Waits for the game to end by itself and expects exit status 0, or `status`.
  void ExpectCleanExitWithin(std::chrono::milliseconds limit, const std::string& after) {
    ExpectExitWithin(limit, after, 0);
  }
  void ExpectExitWithin(std::chrono::milliseconds limit, const std::string& after, int status);

  // The game's command line after its name, and where its standard output
  // goes (empty: the test's own); set before starting it.
  std::vector<std::string> gameArgs_;
  std::string gameStdout_;
  // Starts the game as set above and waits until it ends by itself with
  // `status` (a recording played back, which needs no window handling).
  void RunGameToEnd(std::chrono::milliseconds limit, const std::string& what, int status = 0);
  // Starts the game as set above and returns at once.
  void StartGame(const std::vector<std::string>& args);

 private:
  pid_t child_ = -1;
  pid_t group_ = -1;
  int exitStatus_ = -1;
  std::string workDir_ = REVERISCAPE_BUILD_DIR;
  std::string binary_ = REVERISCAPE_BINARY;
  bool removeWorkDir_ = false;
  std::vector<std::string> extraEnv_;
  std::string errorFile_;
  std::string configHome_;
  std::string window_;
  std::string shotPath_;
  Letterbox box_{1, 1};
  ScreenArea window_geometry_;  // w 0: the canvas is laid out on the whole screen
};
