// Awkward hands on the controls, played through the headless driver: a
// joystick that is missing or pulled out while held, the focus lost with
// keys held, all four arrows at once, the rebuild key held down. The game
// goes on with nothing shown, nothing stuck and nothing broken.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "2_world/game_state.h"
#include "5_shell/scenario/json_fields.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"

namespace {

using Line = std::map<std::string, std::string>;

// The state lines that the scenario prints, field by field.
std::vector<Line> Play(const std::string& text) {
  const Scenario scenario = ParseScenario("print off\n" + text, "play.scn");
  std::ostringstream out;
  testing::internal::CaptureStderr();  // no "sound.dxg" here: the game says so, and goes on
  const int status = ScenarioRunner(scenario, out, SimPresentation().parts).Run();
  testing::internal::GetCapturedStderr();
  ResetGameState();
  EXPECT_EQ(status, 0);
  std::vector<Line> lines;
  std::istringstream in(out.str());
  for (std::string text; std::getline(in, text);) {
    auto fields = JsonFieldReader(text).Read();
    EXPECT_TRUE(fields) << text;
    if (fields) lines.emplace_back(fields->begin(), fields->end());
  }
  return lines;
}

std::vector<std::string> Hero(const Line& l) {
  return {l.at("Hero.X"), l.at("Hero.Y"), l.at("Hero.FrameCount")};
}

TEST(RobustPlay, NoJoystickOrOnePulledOutWhileHeldLeavesTheHeroStanding) {
  const auto lines = Play(
      "frames 10\nprint\n"                                   // no joystick at all
      "joy y -900\nframes 10\nprint\n"                       // plugged in, pushed up
      "joy none\nframes 1\nprint\nframes 10\nprint\n"        // pulled out while pushed
      "joy y -900\njoy button 1 down\nframes 1\njoy none\n"  // and with a button down
      "frames 1\nprint\nframes 10\nprint\n");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].at("Hero.Y"), "331");
  EXPECT_LT(std::stod(lines[1].at("Hero.Y")), 331 - 20);  // walked up while held
  EXPECT_EQ(Hero(lines[2]), Hero(lines[3]));
  EXPECT_EQ(Hero(lines[4]), Hero(lines[5]));
  EXPECT_EQ(lines[5].at("HeroAttacking"), "false");
}

TEST(RobustPlay, FocusLostWithKeysHeldRunsNoFramesAndLeavesNoKeyStuck) {
  const auto lines = Play(
      "hold Up Z\nframes 5\nprint\n"
      "focus lose\nframes 50\nprint\n"
      "release all\nfocus gain\nframes 5\nprint\nframes 5\nprint\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].at("frame"), "5");
  EXPECT_EQ(lines[1].at("frame"), "5");  // no frames while another window is in front
  EXPECT_EQ(Hero(lines[1]), Hero(lines[0]));
  EXPECT_EQ(lines[2].at("frame"), "10");
  EXPECT_EQ(Hero(lines[2]), Hero(lines[3]));  // let go while away: standing on return
  EXPECT_EQ(lines[2].at("Hero.Y"), lines[0].at("Hero.Y"));
}

TEST(RobustPlay, AllFourArrowsAtOnceCancelOut) {
  const auto lines = Play(
      "hold Up Down Left Right\nframes 100\nprint\n"
      "hold KP8 KP2 KP4 KP6 K J H L\nframes 100\nprint\n"
      "release all\nhold Up Left\nframes 1\nprint\n");
  ASSERT_EQ(lines.size(), 3u);
  for (const Line& l : {lines[0], lines[1]}) {
    EXPECT_EQ(l.at("Hero.X"), "168");
    EXPECT_EQ(l.at("Hero.Y"), "331");
    EXPECT_EQ(l.at("ViewX"), "152");
    EXPECT_EQ(l.at("ViewY"), "-90");
  }
  EXPECT_EQ(Hero(lines[2]), (std::vector<std::string>{"166", "329", "4"}));  // walks on at once
}

// Every frame the key is down rebuilds; the walls stop at the forty that
// the field holds, every other piece stays. Slow by its nature (a thousand
// grounds are drawn in the last frames), so it runs where nothing slows it.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(NDEBUG)
TEST(RobustPlay, RebuildKeyHeldForAThousandFrames) {
  const auto lines = Play("hold F12\nframes 1000\nprint\nrelease all\nhold Up\nframes 5\nprint\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("ObstacleCount"), "40");
  // Two units, 1001 runs of five pieces and the forty walls.
  EXPECT_EQ(lines[0].at("SpriteCount"), std::to_string(2 + 1001 * 5 + 40));
  EXPECT_EQ(lines[1].at("frame"), "1005");
  EXPECT_NE(lines[1].at("Hero.Y"), lines[0].at("Hero.Y"));
}
#endif

}  // namespace
