// The letter keys by their labels: with a Dvorak layout active on the
// display, set before the game starts or switched while it runs, the key
// labelled H walks the hero left (the menu bar's coordinates show it), while
// the key in the US H's place, labelled D there, does nothing. The display's
// layout is put back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/window/game_window_driver.h"
#include "tests/window/menu_strip_reader.h"

namespace {
using namespace std::chrono_literals;

// The display's keyboard layout for the length of a test, restored after.
class LayoutSwitch {
 public:
  bool Set(const std::string& layout, const std::string& variant) {
    if (!saved_) {
      std::istringstream query(Output("setxkbmap -query 2>/dev/null"));
      std::string key, value;
      saved_.emplace();
      while (query >> key >> value) {
        if (key == "layout:") saved_->first = value;
        if (key == "variant:") saved_->second = value;
      }
      if (saved_->first.empty()) saved_->first = "us";
    }
    return Shell("setxkbmap -layout " + layout + " -variant '" + variant + "'");
  }
  ~LayoutSwitch() {
    if (saved_) Shell("setxkbmap -layout " + saved_->first + " -variant '" + saved_->second + "'");
  }

 private:
  std::optional<std::pair<std::string, std::string>> saved_;
};

class WindowKeyboardLayout : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!Shell("command -v setxkbmap >/dev/null")) GTEST_SKIP() << "setxkbmap is not installed";
  }
  // The strip once it shows `caption`, within a few seconds.
  bool StripShows(MenuStripReader& reader, const std::string& caption, std::vector<Rgb>& strip) {
    return WaitFor(5s, [&] {
      Screenshot shot;
      if (!TakeScreenshot(shot)) return false;
      strip = MenuStripReader::StripOf(shot, Box());
      return reader.Mismatch(strip, caption) <= MenuStripReader::kSameCaption;
    });
  }
  LayoutSwitch layout_;
};

TEST_F(WindowKeyboardLayout, OnDvorakTheKeyLabelledHWalksLeft) {
  constexpr int kStartX = 168, kStartY = 331;  // every round's start point
  // Chosen before the game starts, or switched while it runs (as a desktop
  // shortcut does): the keys follow either way.
  for (const bool whileRunning : {false, true}) {
    SCOPED_TRACE(whileRunning ? "switched while the game runs" : "set before the game starts");
    ASSERT_TRUE(layout_.Set("us", whileRunning ? "" : "dvorak")) << "setxkbmap failed";
    ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
    if (whileRunning) {
      ASSERT_TRUE(layout_.Set("us", "dvorak")) << "setxkbmap failed";
      std::this_thread::sleep_for(500ms);  // the game hears of the new layout
    }
    MenuStripReader reader;
    std::vector<Rgb> strip;
    ASSERT_TRUE(StripShows(reader, "168 331", strip)) << "not at the round's start";

    // Dvorak's D sits where a US keyboard has H: by its label it is no key of the game.
    ASSERT_NO_FATAL_FAILURE(HoldKey("d", 500ms));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(StripShows(reader, "168 331", strip)) << "the key labelled D moved the hero";

    // Dvorak's H sits where a US keyboard has J (which would walk down).
    ASSERT_NO_FATAL_FAILURE(HoldKey("h", 500ms));
    std::this_thread::sleep_for(300ms);
    Screenshot after;
    ASSERT_TRUE(TakeScreenshot(after));
    strip = MenuStripReader::StripOf(after, Box());
    const std::optional<int> x = reader.ReadX(strip, kStartY, 0, kStartX - 1);
    EXPECT_TRUE(x.has_value()) << "the menu bar does not read \"X 331\" with X below 168";

    ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 1000ms));
    ExpectCleanExitWithin(5s, "Escape");
  }
}
}  // namespace
