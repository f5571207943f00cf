// The words a recording adds to the driver's scenarios, and the key names it
// writes: every one of them reads back as what was recorded.
#include <gtest/gtest.h>

#include <string>

#include "5_shell/scenario/game_version.h"
#include "5_shell/scenario/key_names.h"
#include "5_shell/scenario/scenario.h"

namespace {
// Parses under the fixed name rec.scn, so the expected messages start with that name and the line
// number. Text that parses cleanly gives "(no error)", which matches none of the messages listed,
// so a mistake the parser lets through still fails the comparison.
std::string ErrorOf(const std::string& text) {
  try {
    ParseScenario(text, "rec.scn");
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "(no error)";
}
}  // namespace

TEST(ScenarioRecordingWords, HoldForTheWholeRunWhereverTheyStand) {
  // The version line is built from GameVersion() because a recording of another version is
  // refused, as the last case of the next test shows.
  const Scenario s = ParseScenario(std::string("version ") + GameVersion() +
                                       "\nrecording begins\nframes 1\nsound-draw 4\nscreen lost\n"
                                       "sound-draw 90\nscreen back\nprint end\nrecording ends\n",
                                   "rec.scn");
  EXPECT_EQ(s.soundDraws, (std::vector<uint64_t>{4, 90}));
  EXPECT_TRUE(s.printAtEnd);
  EXPECT_TRUE(s.hasVersion && s.recordingBegins && s.recordingEnds);
  const Scenario plain = ParseScenario("frames 1\n", "plain.scn");
  EXPECT_FALSE(plain.hasVersion || plain.recordingBegins || plain.recordingEnds);
  // Of the nine lines only "frames 1", "screen lost" and "screen back" become commands; the rest
  // set fields of the scenario. That is why the screen commands stand at 1 and 2.
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[1].kind, CommandKind::ScreenLost);
  EXPECT_EQ(s.commands[2].kind, CommandKind::ScreenBack);
}

TEST(ScenarioRecordingWords, MistakesNameFileAndLine) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"screen gone\n", "rec.scn:1: the screen is 'lost' or 'back', not 'gone'"},
      {"sound-draw 0\n", "rec.scn:1: step number '0' is out of range (1 to 9223372036854775807)"},
      {"sound-draw 7\nsound-draw 7\n",
       "rec.scn:2: sound draws go in rising order, and 7 is not above 7"},
      {"sound-draw\n",
       "rec.scn:1: 'sound-draw' takes the number of a step of the random generator"},
      {"recording paused\n", "rec.scn:1: a recording 'begins' or 'ends', not 'paused'"},
      {"recording\n", "rec.scn:1: 'recording' takes 'begins' or 'ends'"},
      {"frames 1\nversion 0.0.1\n",
       std::string("rec.scn:2: recorded by reveriscape 0.0.1, this is reveriscape ") +
           GameVersion()},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(ScenarioKeyNames, EveryCodeHasANameThatReadsBack) {
  // The range takes in codes without a key name of their own, such as 186, whose fallback "VK186"
  // must be readable too.
  for (int32_t code = 1; code <= 255; ++code) {
    const std::string name = KeyNameOf(code);
    const auto back = FindKeyName(name);
    // Stops here on a name that is not found, since the next check dereferences the result.
    ASSERT_TRUE(back.has_value()) << code << " " << name;
    EXPECT_EQ(*back, (KeyRef{false, code})) << name;
  }
  EXPECT_EQ(KeyNameOf(13), "Return");
  EXPECT_EQ(KeyNameOf(104), "KP8");
  EXPECT_EQ(KeyNameOf(123), "F12");
  EXPECT_EQ(KeyNameOf(186), "VK186");
}
