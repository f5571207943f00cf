// The settings file's text: what the game writes reads back as it was, a
// damaged or unknown line warns once with its file and line and leaves its
// default, and the command line's choices come before the file's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "5_shell/settings/game_settings.h"
#include "5_shell/settings/settings_text.h"

namespace {
// Drives the settings text in both directions, with ParseSettings turning text into a GameSettings
// plus warnings and SettingsText turning a GameSettings back into text. Most checks compare whole
// GameSettings values, so a field that changes by accident fails as surely as the one under test.
// Keys live in one flat table where a state's slots start at kRow times its number, and Row cuts
// out one state's slots for comparison. WithSettings is tested apart from the text, on values
// built by hand.
constexpr int kRow = kKeysPerState;

// Slots come back in table order with 0 for an empty one, so a comparison checks where a key sits
// as well as which key it is. Three slots are spelled out here; with a larger kKeysPerState the
// extra elements would be zero whatever the table held.
std::array<int32_t, kKeysPerState> Row(const GameSettings& s, int state) {
  return {s.keys[kRow * state], s.keys[kRow * state + 1], s.keys[kRow * state + 2]};
}

TEST(SettingsText, TheDefaultsReadBackExactly) {
  const ParsedSettings parsed = ParseSettings(SettingsText(GameSettings{}), "settings.conf");
  EXPECT_TRUE(parsed.warnings.empty());
  EXPECT_EQ(parsed.settings, GameSettings{});
  // The shipped table's own layout, gaps included: F12 is the second key.
  EXPECT_EQ(parsed.settings.keys, DefaultKeyTable());
  // The text holds only key names, so the empty first slot cannot be read from it. It has to be
  // restored from the shipped table, or the defaults would not compare equal after a round trip.
  EXPECT_EQ(Row(parsed.settings, InputRebuild), (std::array<int32_t, 3>{0, 123, 0}));
}

TEST(SettingsText, EveryChoiceReadsBackAsWritten) {
  GameSettings s;
  s.fullScreen = false;
  s.windowSize = WindowSize{1000, 777};
  s.windowPlace = WindowPlace{-40, 12};
  s.scaling = ScaleMode::Whole;
  s.volume = 35;
  s.keys[kRow * InputUp] = 'W';
  s.keys[kRow * InputUp + 1] = 0;
  s.keys[kRow * InputUp + 2] = 0;
  s.keys[kRow * InputFire + 2] = 17;  // Control added to Z and Space
  // Shipped quit has its key in the second slot, so clearing that one empties the whole row and
  // the line is written with nothing after the equals sign.
  s.keys[kRow * InputQuit + 1] = 0;   // quit has no key
  s.keys[kRow * InputButton9] = 200;  // a code with no name of its own
  // Lines that were not understood are carried as raw text, leading spaces included, and take part
  // in the equality below. Saving therefore does not lose what a player wrote.
  s.notUnderstood = {"colour = blue", "  volume = loud"};
  const std::string text = SettingsText(s);
  const ParsedSettings parsed = ParseSettings(text, "settings.conf");
  EXPECT_EQ(parsed.settings, s);
  EXPECT_EQ(parsed.warnings.size(), 2u);  // the kept lines still are not understood
  // Writing the parsed result again must give the same text, so repeated loads and saves neither
  // reorder nor multiply the kept lines.
  EXPECT_EQ(SettingsText(parsed.settings), text);
  // The newline on each side makes the search match a whole line, so a longer key list or an
  // indented line would not pass.
  EXPECT_NE(text.find("\nkey.up = W\n"), std::string::npos);
  EXPECT_NE(text.find("\nkey.fire = Z Space Control\n"), std::string::npos);
  EXPECT_NE(text.find("\nkey.quit =\n"), std::string::npos);
  EXPECT_NE(text.find("\nkey.button9 = VK200\n"), std::string::npos);
  EXPECT_NE(text.find("\nwindow-place = -40,12\n"), std::string::npos);
}

TEST(SettingsText, KeysMovedAndAddedAsAPlayerWritesThem) {
  const ParsedSettings parsed = ParseSettings(
      "Key.Up = w up\r\n"  // any letter case, a file edited on Windows
      "key.fire=Up\n"
      "   key.quit =  Esc   Q  \n"
      "key.rebuild = F12\n"
      "key.button9 =\n",
      "settings.conf");
  // Up is bound to two states here without a warning: sharing a key between states is allowed.
  EXPECT_TRUE(parsed.warnings.empty());
  const GameSettings& s = parsed.settings;
  EXPECT_EQ(Row(s, InputUp), (std::array<int32_t, 3>{'W', 38, 0}));
  EXPECT_EQ(Row(s, InputFire), (std::array<int32_t, 3>{38, 0, 0}));
  EXPECT_EQ(Row(s, InputQuit), (std::array<int32_t, 3>{27, 'Q', 0}));
  // A line naming just the shipped keys gets the shipped slots, gap included, whereas the changed
  // fire line above is packed from the first slot.
  EXPECT_EQ(Row(s, InputRebuild), (std::array<int32_t, 3>{0, 123, 0}));  // as shipped
  EXPECT_EQ(Row(s, InputButton9), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(Row(s, InputDown), Row(GameSettings{}, InputDown));  // not named: unchanged
}

TEST(SettingsText, DamagedOrUnknownLinesWarnOnceAndKeepTheirDefault) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"volume = 150", "volume is a whole number from 0 to 100, not '150'; line ignored"},
      {"volume = -1", "not '-1'"},
      {"volume = loud", "not 'loud'"},
      {"volume = 5 0", "not '5 0'"},
      {"volume =", "not ''"},
      {"screen = big", "screen is 'fullscreen' or 'window', not 'big'; line ignored"},
      {"window-size = 0x600", "window-size is WIDTHxHEIGHT in pixels, not '0x600'"},
      {"window-size = 800", "not '800'"},
      {"window-size = 99999x600", "not '99999x600'"},
      {"window-place = 1,2,3", "window-place is X,Y in pixels, not '1,2,3'; line ignored"},
      {"window-place = 1.5,2", "not '1.5,2'"},
      {"scaling = blurry", "scaling is nearest, whole or sharp, not 'blurry'"},
      {"key.up = K Up KP8 W", "more than three keys for key.up; line ignored"},
      {"key.fire = Zed", "unknown key 'Zed' for key.fire; line ignored"},
      {"key.fire = InputUp", "unknown key 'InputUp'"},
      {"key.jump = Space", "unknown setting 'key.jump'; line ignored"},
      {"key.button31 = Space", "unknown setting 'key.button31'"},
      {"key.button3 = B", "unknown setting 'key.button3'"},  // the joystick's alone
      {"colour = blue", "unknown setting 'colour'; line ignored"},
      {"just some words", "not a 'name = value' line; line ignored"},
  };
  // Some rows give the full message and others only the part that varies, which is why the text is
  // searched for and not compared whole.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The damaged line is the third; the good line after it still counts.
    const std::string text = std::string("# a comment\n\n") + c.line + "\nvolume = 20\n";
    const ParsedSettings parsed = ParseSettings(text, "/home/p/.config/reveriscape/settings.conf");
    ASSERT_EQ(parsed.warnings.size(), 1u);
    // The comment and the blank line count towards the number, so the damaged line is reported as
    // 3.
    EXPECT_EQ(parsed.warnings[0].rfind("/home/p/.config/reveriscape/settings.conf:3: ", 0), 0u)
        << parsed.warnings[0];
    EXPECT_NE(parsed.warnings[0].find(c.says), std::string::npos) << parsed.warnings[0];
    GameSettings expected;
    expected.volume = 20;
    // The rejected line is kept exactly as written. Every other field must equal its default,
    // except the volume set by the good line.
    expected.notUnderstood = {c.line};
    EXPECT_EQ(parsed.settings, expected);
  }
}

TEST(SettingsText, TheCommandLineComesFirst) {
  GameSettings file;
  file.fullScreen = false;
  file.scaling = ScaleMode::Nearest;
  using S = GameOptions::Screen;
  struct Case {
    S asked;
    std::optional<ScaleMode> scaling;
    S screen;
    ScaleMode usedScaling;
  };
  // Default and nullopt mean the command line left the choice open. The first row then takes both
  // values from the file, the second only the scaling, and the third neither.
  const Case cases[] = {
      {S::Default, std::nullopt, S::Window, ScaleMode::Nearest},
      {S::FullScreen, std::nullopt, S::FullScreen, ScaleMode::Nearest},
      {S::Window, ScaleMode::Sharp, S::Window, ScaleMode::Sharp},
  };
  for (const Case& c : cases) {
    GameOptions options;
    options.screen = c.asked;
    options.scaling = c.scaling;
    // The recording name has no counterpart in the settings, so it shows that unrelated options
    // pass through untouched.
    options.record = "game.scn";
    const GameOptions used = WithSettings(options, file);
    EXPECT_EQ(used.screen, c.screen);
    EXPECT_EQ(used.scaling, c.usedScaling);
    EXPECT_EQ(used.record, "game.scn");
  }
  EXPECT_EQ(WithSettings({}, GameSettings{}).screen, S::FullScreen);
  // When neither side chooses a scaling the result stays unset, so later code can still tell that
  // nobody asked for one.
  EXPECT_EQ(WithSettings({}, GameSettings{}).scaling, std::nullopt);
}

TEST(SettingsText, EveryStateWithKeysHasALineOfItsOwn) {
  const std::string text = SettingsText(GameSettings{});
  std::set<std::string> names;
  for (int n = 0; n < kInputStateCount; ++n) {
    if (!StateTakesKeys(n)) continue;
    names.insert(InputStateSettingName(n));
    EXPECT_NE(text.find("\nkey." + InputStateSettingName(n) + " ="), std::string::npos) << n;
  }
  // Two states sharing a name would collapse into one set entry and fail this comparison, as would
  // a state that starts or stops taking keys.
  const std::set<std::string> expected = {"up",      "down",    "left",    "right", "fire",
                                          "button2", "button9", "rebuild", "quit"};
  EXPECT_EQ(names, expected);
}
}  // namespace
