// The player's settings across starts of the real game: the window the
// player switched to, sized and moved comes back the same on the next
// start, a command-line flag counts for its run alone, a key moved in the
// file is the game's key, and a damaged line is reported with its place.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "5_shell/sdl/menu_metrics.h"
#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

class WindowSettings : public GameWindowTest {
 protected:
  std::string SettingsPath() const { return ConfigHome() + "/reveriscape/settings.conf"; }
  std::string SettingsText() const {
    std::ifstream in(SettingsPath());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The value of a "name = value" line of the file; empty when not there.
  std::string Value(const std::string& name) const {
    const std::string text = "\n" + SettingsText();
    const std::string start = "\n" + name + " = ";
    const size_t at = text.find(start);
    if (at == std::string::npos) return "";
    const size_t from = at + start.size();
    return text.substr(from, text.find('\n', from) - from);
  }
  // The file with the line of a name put in place of what it was.
  std::string WithLine(std::string text, const std::string& name, const std::string& line) {
    const size_t at = text.find("\n" + name + " =");
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, line);
  }
  void WaitForGeometry(int w, int h, ScreenArea& g) {
    ASSERT_TRUE(WaitFor(15s, [&] { return WindowGeometry(g) && g.w == w && g.h == h; }))
        << "the window is " << g.w << "x" << g.h << ", not " << w << "x" << h;
  }
  // The overlay's white text at the picture's top-left, in the window.
  void WaitForFramesInTheWindow() {
    Screenshot shot;
    ASSERT_TRUE(WaitFor(15s, [&] {
      return TakeScreenshot(shot) &&
             CountIn(shot, Box(), 0, kMenuStripHeight, 40, kMenuStripHeight + 16, White) > 20;
    })) << "no overlay text seen in the window";
  }
  static std::string Size(const ScreenArea& g) {
    return std::to_string(g.w) + "x" + std::to_string(g.h);
  }
  static std::string Place(const ScreenArea& g) {
    return std::to_string(g.x) + "," + std::to_string(g.y);
  }
};

TEST_F(WindowSettings, TheWindowComesBackAsThePlayerLeftIt) {
  // First start: full screen as always; the player switches to a window,
  // makes it 900 x 640 and moves it.
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  EXPECT_EQ(Value("screen"), "fullscreen") << "a first start leaves a file to edit";
  ASSERT_NO_FATAL_FAILURE(PressKeys("alt+Return"));
  ScreenArea g;
  ASSERT_TRUE(WaitFor(15s, [&] { return WindowGeometry(g) && g.w < 1280; }));
  ASSERT_TRUE(Shell("xdotool windowsize " + WindowId() + " 900 640"));
  ASSERT_NO_FATAL_FAILURE(WaitForGeometry(900, 640, g));
  ASSERT_TRUE(Shell("xdotool windowmove " + WindowId() + " 150 90"));
  ScreenArea moved;
  ASSERT_TRUE(
      WaitFor(10s, [&] { return WindowGeometry(moved) && (moved.x != g.x || moved.y != g.y); }));
  // Written while the game runs, not only at its end, as the window
  // manager has settled it.
  EXPECT_TRUE(WaitFor(10s, [&] {
    return WindowGeometry(moved) && Value("window-size") == "900x640" &&
           Value("window-place") == Place(moved);
  })) << SettingsText();
  EXPECT_EQ(Value("screen"), "window");
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
  ExpectCleanExitWithin(10s, "Escape");
  ASSERT_EQ(Value("window-size"), "900x640");

  // The player moves quitting to Q and makes a typo. Second start: the
  // same window in the same place, Q quits, the typo is reported.
  std::string text = WithLine(SettingsText(), "key.quit", "key.quit = Q");
  text = WithLine(text, "volume", "volume = 100\nvolum = 50");
  std::ofstream(SettingsPath()) << text;
  const std::string errors = ConfigHome() + "/stderr.txt";
  SetErrorFile(errors);
  ParkPointer();
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForWindow());
  ScreenArea again;
  ASSERT_NO_FATAL_FAILURE(WaitForGeometry(900, 640, again));
  // A new window is first put where its frame would be; the game puts it
  // right as its first frame is shown.
  EXPECT_TRUE(WaitFor(10s, [&] { return WindowGeometry(again) && Place(again) == Place(moved); }))
      << "the window came back at " << Place(again) << ", not " << Place(moved);
  FollowWindow(again);
  ASSERT_NO_FATAL_FAILURE(WaitForFramesInTheWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_NO_FATAL_FAILURE(HoldKey("q", 1000ms));
  ExpectCleanExitWithin(10s, "Q, the quit key the file gave");
  std::ifstream in(errors);
  std::ostringstream said;
  said << in.rdbuf();
  EXPECT_NE(said.str().find(SettingsPath() + ":"), std::string::npos) << said.str();
  EXPECT_NE(said.str().find("unknown setting 'volum'; line ignored"), std::string::npos)
      << said.str();
  // Nothing drifted for having been restored, and the typo is still there to mend.
  EXPECT_EQ(Value("window-place"), Place(moved));
  EXPECT_EQ(Value("volum"), "50");

  // Third start with --fullscreen: full screen this once, the file unchanged.
  SetErrorFile("");
  FollowWindow({});
  const std::string before = SettingsText();
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames({"--fullscreen"}));
  ScreenArea full;
  ASSERT_TRUE(WaitFor(15s, [&] { return WindowGeometry(full) && full.w >= 1280; }))
      << "the window is " << Size(full);
  std::this_thread::sleep_for(2s);  // longer than the game waits before it writes
  ASSERT_NO_FATAL_FAILURE(HoldKey("q", 1000ms));
  ExpectCleanExitWithin(10s, "Q");
  EXPECT_EQ(SettingsText(), before);
}
}  // namespace
