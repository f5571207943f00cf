// A game played in the real window with the AI thread running, recorded:
// the hero walks out of the yard into walls and to the weapon, fights, the
// world is rebuilt, the view is switched through the menu with the mouse
// and another window takes the focus for a while. The headless driver
// replays the recording to the very state line the game wrote at its end,
// and so does the game itself showing the recording in its window.
//
// REVERISCAPE_RECORDING_VARIANT=N picks another order and other lengths for
// the moves after the pick-up, so runs in a row play different games.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/menu_metrics.h"
#include "tests/support/read_all.h"
#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

class WindowRecording : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    const std::string base = ::testing::TempDir() + "reveriscape_rec_" + std::to_string(getpid());
    recording_ = base + ".scn";
    played_ = base + ".played";
    figures_ = base + ".figures";
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    if (!keep_)
      for (const std::string& p : {recording_, recording_ + ".state", played_, figures_})
        std::remove(p.c_str());
  }

  bool Recorded(const std::string& word) {
    return ReadAll(recording_).find("\n" + word) != std::string::npos;
  }

  // Holds a key until the game has seen it for `frames` frames, counted in
  // the recording (so the game's speed does not matter), or until `until`
  // is recorded. The key comes up about a frame after it is let go.
  void HoldForFrames(const std::string& key, int64_t frames, const std::string& until = "") {
    const size_t from = ReadAll(recording_).size();
    ASSERT_TRUE(Shell("xdotool keydown " + key));
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      const std::string text = ReadAll(recording_);
      if (!until.empty() && text.find("\n" + until, from) != std::string::npos) break;
      if (FramesSinceHold(text, from, KeyName(key)) >= frames - 1) break;
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(Shell("xdotool keyup " + key));
    std::this_thread::sleep_for(50ms);
  }
  static int64_t FramesSinceHold(const std::string& text, size_t from, const std::string& name) {
    std::istringstream in(text.substr(std::min(from, text.size())));
    int64_t n = -1;
    for (std::string line; std::getline(in, line);) {
      if (n < 0 && line.rfind("hold", 0) == 0 && (line + " ").find(" " + name + " ") != line.npos)
        n = 0;
      else if (n >= 0 && line.rfind("frames 1", 0) == 0)
        ++n;
    }
    return n;
  }
  static std::string KeyName(const std::string& xKey) {
    if (xKey == "z") return "Z";
    if (xKey.rfind("KP_", 0) == 0) return "KP" + xKey.substr(3);
    return xKey;
  }

  // "game" on the menu bar, then one of its two view items.
  void ChooseView(int item) {
    TtfLibrary ttf;
    TtfFontPtr font = OpenEmbeddedFont(kMenuPoints);
    MenuBarPainter painter(font.get());
    TMenuItem exit1{"exit1", "exit", nullptr, {}}, n1{"N1", "Двигать фон", nullptr, {}},
        n2{"N2", "Передвигать юнита", nullptr, {}};
    TMenuItem file{"File1", "File", nullptr, {&exit1}}, game{"game1", "game", nullptr, {&n1, &n2}};
    TMainMenu menu{{&file, &game}};
    MenuBar bar(&menu, [&](const std::string& s) { return painter.TextWidth(s); });
    const MenuRect g = bar.BarItemRect(1);
    bar.MouseDown(g.x + g.w / 2, g.y + g.h / 2);
    const MenuRect drop = bar.DropdownRect();
    const MenuRect it = bar.DropdownItemRect(item);
    const std::string word = item ? "menu N2" : "menu N1";
    // A slow game may not have opened the dropdown when the item is
    // clicked; then both clicks are made again.
    for (int attempt = 0; attempt < 3 && !Recorded(word); ++attempt) {
      Screenshot shot;
      ASSERT_TRUE(TakeScreenshot(shot));  // the letterbox for the clicks
      ASSERT_NO_FATAL_FAILURE(Click(g.x + g.w / 2.0, g.y + g.h / 2.0));
      WaitFor(5s, [&] {
        Screenshot s;
        return TakeScreenshot(s) && CountIn(s, Box(), drop.x + 2, drop.y + 2, drop.x + drop.w - 2,
                                            drop.y + drop.h - 2, MenuGrey) > 20;
      });
      ASSERT_NO_FATAL_FAILURE(Click(it.x + it.w / 2.0, it.y + it.h / 2.0));
      WaitFor(3s, [&] { return Recorded(word); });
    }
    ParkPointer();
    ASSERT_TRUE(Recorded(word)) << "the view switch was not recorded";
  }

  // A window of another program comes to the front, and then the game's again.
  void LoseFocusForAWhile() {
    ASSERT_TRUE(Shell("xmessage -geometry +20+20 'elsewhere' >/dev/null 2>&1 & echo $! > '" +
                      recording_ + ".thief'"));
    std::string thief;
    ASSERT_TRUE(WaitFor(5s, [&] {
      std::istringstream ids(Output("xdotool search --name '^xmessage$' 2>/dev/null"));
      return static_cast<bool>(ids >> thief);
    }));
    WaitFor(5s, [&] {
      Shell("xdotool windowactivate " + thief + " 2>/dev/null; xdotool windowfocus " + thief +
            " 2>/dev/null");
      return Recorded("focus lose");
    });
    std::this_thread::sleep_for(400ms);  // the enemy's turns go on meanwhile
    Shell("kill $(cat '" + recording_ + ".thief') 2>/dev/null; rm -f '" + recording_ + ".thief'");
    EXPECT_TRUE(Recorded("focus lose")) << "the game never lost the focus";
  }

  std::string recording_, played_, figures_;
  bool keep_ = false;
};

TEST_F(WindowRecording, ReplaysToTheRecordedEnd) {
  const char* variantText = std::getenv("REVERISCAPE_RECORDING_VARIANT");
  const unsigned variant = variantText ? static_cast<unsigned>(std::atoi(variantText)) : 0;
  keep_ = variantText != nullptr;
  gameArgs_ = {"--record", recording_};
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());

  // Out of the yard and to the weapon, the way the pick-up golden run goes;
  // walls stop the hero where it overshoots.
  ASSERT_NO_FATAL_FAILURE(HoldForFrames("Right", 54));
  ASSERT_NO_FATAL_FAILURE(HoldForFrames("Up", 33));
  ASSERT_NO_FATAL_FAILURE(HoldForFrames("Right", 90));
  ASSERT_NO_FATAL_FAILURE(HoldForFrames("Up", 67));
  ASSERT_NO_FATAL_FAILURE(HoldForFrames("Left", 250, "reseed"));

  // Then fights, walls, rebuilds, the menu and the focus, in an order and
  // with lengths of the variant's choosing.
  std::mt19937 pick(variant);
  const char* walks[] = {"Down", "Right", "Left", "Up", "KP_7", "KP_3"};
  std::vector<int> steps{5, 0, 1, 2, 3, 4, 4};
  if (variant) std::shuffle(steps.begin(), steps.end(), pick);
  for (int step : steps) {
    const int64_t frames = 20 + static_cast<int64_t>(pick() % 40);
    switch (step) {
      case 0:  // attack, walking at the enemy's side of the field
        ASSERT_TRUE(Shell("xdotool keydown z"));
        ASSERT_NO_FATAL_FAILURE(HoldForFrames(walks[pick() % 6], frames));
        ASSERT_TRUE(Shell("xdotool keyup z"));
        break;
      case 1:
        ASSERT_NO_FATAL_FAILURE(HoldForFrames("F12", 1 + static_cast<int64_t>(pick() % 3)));
        break;
      case 2:
        ASSERT_NO_FATAL_FAILURE(ChooseView(1));
        break;
      case 3:
        ASSERT_NO_FATAL_FAILURE(LoseFocusForAWhile());
        ASSERT_NO_FATAL_FAILURE(FocusWindow());
        break;
      case 5:  // stand and strike at the enemy, which has come close meanwhile
        ASSERT_NO_FATAL_FAILURE(HoldForFrames("z", 100 + frames));
        break;
      default:
        ASSERT_NO_FATAL_FAILURE(HoldForFrames(walks[pick() % 6], frames));
        break;
    }
  }
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 500ms));
  ExpectCleanExitWithin(15s, "Escape");
  if (HasFatalFailure()) return;

  const std::string recording = ReadAll(recording_);
  const std::string state = LastLine(ReadAll(recording_ + ".state"));
  ASSERT_FALSE(state.empty()) << "no final state beside the recording";
  for (const char* word : {"\nturns ", "\nhold F12", "\nmenu N2", "\nfocus lose", "\nfocus gain",
                           "\nhold Escape", "\nprint end"})
    EXPECT_NE(recording.find(word), std::string::npos) << "nothing like '" << word + 1 << "'";
  EXPECT_NE(recording.find("\nreseed "), std::string::npos) << "the hero missed the weapon";
  EXPECT_NE(recording.find("\nsound-draw "), std::string::npos) << "no pick-up sound drew";

  // The headless driver ends in the recorded state, and says nothing else.
  const std::string replayed =
      Output(std::string("'") + REVERISCAPE_SIM_BINARY + "' '" + recording_ + "'; echo status $?");
  EXPECT_EQ(LastLine(replayed), "status 0");
  EXPECT_EQ(replayed, state + "\nstatus 0\n");

  // The game shows the recording in its window at its pace, and as fast as it
  // can, ending in the same state both times.
  gameArgs_ = {"--play", recording_, "--state", played_};
  gameStdout_ = "/dev/null";
  ASSERT_NO_FATAL_FAILURE(RunGameToEnd(150s, "--play"));
  EXPECT_EQ(LastLine(ReadAll(played_)), state);
  std::remove(played_.c_str());
  gameArgs_ = {"--timedemo", recording_, "--state", played_};
  gameStdout_ = figures_;
  ASSERT_NO_FATAL_FAILURE(RunGameToEnd(150s, "--timedemo"));
  EXPECT_EQ(LastLine(ReadAll(played_)), state);
  const std::string figures = ReadAll(figures_);
  EXPECT_NE(figures.find(" frames per second, "), std::string::npos) << figures;
  std::printf("%s", figures.c_str());
}

// The menu opened from the keys while the hero walks, an arrow pressed in it
// and held on after Escape closed it: the recording holds the keys as the
// game read them, so it still replays to its end. The walk held from before
// the menu goes on once the menu closes; the arrow pressed for the menu
// never reaches the game.
TEST_F(WindowRecording, AMenuUsedWithKeysHeldReplaysToTheRecordedEnd) {
  gameArgs_ = {"--record", recording_};
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  auto count = [this](const std::string& line) {
    const std::string text = ReadAll(recording_);
    int n = 0;
    for (size_t at = text.find("\n" + line + "\n"); at != std::string::npos;
         at = text.find("\n" + line + "\n", at + 1))
      ++n;
    return n;
  };
  ASSERT_TRUE(Shell("xdotool keydown Right"));
  WaitFor(3s, [&] { return count("hold Right") == 1; });
  ASSERT_NO_FATAL_FAILURE(TapKeys("F10"));
  WaitFor(3s, [&] { return count("release Right") == 1; });  // the menu has the keys
  ASSERT_TRUE(Shell("xdotool keydown Down"));
  std::this_thread::sleep_for(200ms);
  ASSERT_NO_FATAL_FAILURE(TapKeys("Escape"));
  WaitFor(3s, [&] { return count("hold Right") == 2; });  // walking again
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Shell("xdotool keyup Down keyup Right"));
  std::this_thread::sleep_for(100ms);
  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 500ms));
  ExpectCleanExitWithin(15s, "Escape");
  if (HasFatalFailure()) return;

  const std::string recording = ReadAll(recording_);
  EXPECT_EQ(count("hold Right"), 2) << recording;
  EXPECT_EQ(count("release Right"), 2) << recording;
  EXPECT_EQ(recording.find("Down"), std::string::npos) << recording;
  EXPECT_EQ(count("hold Escape"), 1) << "only the Escape that quit reached the game";
  const std::string state = LastLine(ReadAll(recording_ + ".state"));
  ASSERT_FALSE(state.empty()) << "no final state beside the recording";
  const std::string replayed =
      Output(std::string("'") + REVERISCAPE_SIM_BINARY + "' '" + recording_ + "'; echo status $?");
  EXPECT_EQ(replayed, state + "\nstatus 0\n");
}
}  // namespace
