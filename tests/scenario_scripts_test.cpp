// Scenario scripts of the headless driver: what they mean, and that every
// mistake stops the run with the file and line named.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "1_platform/printable_text.h"
#include "2_world/game_state.h"
#include "5_shell/scenario/json_line.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"

namespace {
// Returns the parser's message, or "(no error)" when the text is accepted, so a missed mistake
// shows up as a plain mismatch. Only ScenarioError is caught; any other exception leaves the
// helper and fails the test.
std::string ErrorOf(const std::string& text) {
  try {
    ParseScenario(text, "scenario.txt");
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "(no error)";
}

// Lags are looked up through the scenario that owns the command, and copied into a vector so that
// they can be compared with a plain list.
std::vector<uint32_t> LagsOf(const Scenario& s, size_t i) {
  const auto lags = s.Lags(s.commands[i]);
  return {lags.begin(), lags.end()};
}
}  // namespace

TEST(SimScenario, ReadsEveryCommand) {
  const Scenario s = ParseScenario(
      "# walk up, then look\n"
      "frames 3 lag 16,17\n"
      "hold Up kp8 InputFire   # three keys\n"
      "frames 2\n"
      "release all\n"
      "joy x -800\n"
      "joy button 31 down\n"
      "turns 4\n"
      "turns-per-frame 1\n"
      "reseed 4294967295\n"
      "focus lose\n"
      "menu N2\n"
      "png shot.png\n"
      "print every 10\n",
      "s.scn");
  ASSERT_EQ(s.commands.size(), 13u);
  EXPECT_EQ(s.commands[0].kind, CommandKind::Frames);
  EXPECT_EQ(LagsOf(s, 0), (std::vector<uint32_t>{16, 17}));
  EXPECT_EQ(s.commands[0].line, 2);
  // The flag tells a key code from a name like InputFire, which gives {true, 4}. Lower-case "kp8"
  // finds the same key, 104, as "KP8", and the words after # add no keys.
  const std::vector<KeyRef> keys{{false, 38}, {false, 104}, {true, 4}};
  const auto held = s.Keys(s.commands[1]);
  EXPECT_EQ(std::vector<KeyRef>(held.begin(), held.end()), keys);
  // A frames line without a lag keeps the previous one.
  EXPECT_EQ(LagsOf(s, 2), (std::vector<uint32_t>{16, 17}));
  EXPECT_EQ(s.commands[4].axis, 'x');
  EXPECT_EQ(s.commands[4].value, -800);
  EXPECT_TRUE(s.commands[5].down);
  // The largest value 32 bits can hold; one more is refused in the mistakes below.
  EXPECT_EQ(s.commands[8].seed, 4294967295u);
  EXPECT_EQ(s.Text(s.commands[10]), "N2");
  EXPECT_EQ(s.commands[12].count, 10);
}

TEST(SimScenario, DefaultLagIsSixteen) {
  // There is no earlier frames line here to take a lag from, so the default applies.
  const Scenario s = ParseScenario("frames 5\n", "s.scn");
  EXPECT_EQ(LagsOf(s, 0), (std::vector<uint32_t>{16}));
}

TEST(SimScenario, MistakesNameFileAndLine) {
  // Several numbers stand just past a limit: 1001, 33, 4294967296, and 0 for the print interval.
  // The reseed value of twenty nines does not fit even in 64 bits, yet must be told as out of
  // range and not as a bad number. A comma at the end of the lags leaves an empty last lag, which
  // is a mistake.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"frames 1\n\nhold Foo\n", "scenario.txt:3: unknown key 'Foo'"},
      {"jump 3\n", "scenario.txt:1: unknown word 'jump'"},
      {"frames x\n", "scenario.txt:1: bad number 'x' for frame count"},
      {"frames 10 lag 16,a\n", "scenario.txt:1: bad number 'a' for lag"},
      {"frames 10 lag 16,\n", "scenario.txt:1: bad number '' for lag"},
      {"frames 1 lag 4294967296\n",
       "scenario.txt:1: lag '4294967296' is out of range (0 to 4294967295)"},
      {"frames -1\n", "scenario.txt:1: frame count '-1' is out of range (0 to 10000000)"},
      {"frames 1 speed 3\n",
       "scenario.txt:1: 'frames' takes a count and optionally 'lag MS' or 'lag MS,MS,...'"},
      {"reseed 4294967296\n",
       "scenario.txt:1: reseed value '4294967296' is out of range (0 to 4294967295)"},
      {"reseed 99999999999999999999\n",
       "scenario.txt:1: reseed value '99999999999999999999' is out of range (0 to 4294967295)"},
      {"joy x 1001\n", "scenario.txt:1: axis position '1001' is out of range (-1000 to 1000)"},
      {"joy button 33 down\n", "scenario.txt:1: button '33' is out of range (1 to 32)"},
      {"joy button 3 pressed\n", "scenario.txt:1: a button is 'down' or 'up', not 'pressed'"},
      {"joy w 3\n", "scenario.txt:1: 'joy' takes 'x|y|z POSITION', 'button K down|up' or 'none'"},
      {"focus away\n", "scenario.txt:1: focus is 'lose' or 'gain', not 'away'"},
      {"menu open\n", "scenario.txt:1: unknown menu item 'open'"},
      {"hold\n", "scenario.txt:1: 'hold' needs at least one key name"},
      {"turns 1 2\n", "scenario.txt:1: 'turns' takes a count"},
      {"print sometimes\n", "scenario.txt:1: 'print' takes nothing, 'every N', 'off' or 'end'"},
      {"print every 0\n", "scenario.txt:1: print interval '0' is out of range (1 to 10000000)"},
      {"png\n", "scenario.txt:1: 'png' takes a file name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// Bytes a terminal would act on, or a NUL that would end the message early,
// are shown escaped; a byte-order mark before the first word is no mistake.
TEST(SimScenario, MistakesShowTheFileBytesPrintably) {
  using namespace std::string_literals;
  struct Case {
    std::string text, message;
  } const cases[] = {
      {"\xef\xbb\xbf"
       "frames 2\nhold Nope\n",
       "scenario.txt:2: unknown key 'Nope'"},
      {"frames 1\n\xef\xbb\xbf"
       "frames 2\n",
       "scenario.txt:2: unknown word '\\xef\\xbb\\xbfframes'"},
      {"fra\0mes 2\n"s, "scenario.txt:1: unknown word 'fra\\x00mes'"},
      {"frames 2\0 lag 3\n"s, "scenario.txt:1: bad number '2\\x00' for frame count"},
      {"\x1b[2J\x1b]0;owned\x07\n", "scenario.txt:1: unknown word '\\x1b[2J\\x1b]0;owned\\x07'"},
      {"hold \xc2\x9b"
       "31m\n",
       "scenario.txt:1: unknown key '\\xc2\\x9b31m'"},
      {"hold \xff\xfe\xc0\xaf\n", "scenario.txt:1: unknown key '\\xff\\xfe\\xc0\\xaf'"},
      {"hold \x7f\n", "scenario.txt:1: unknown key '\\x7f'"},
      {"hold Up\xe2\x80\xae"
       "pU\n",
       "scenario.txt:1: unknown key 'Up\\xe2\\x80\\xaepU'"},
      {"hold Вверх\n", "scenario.txt:1: unknown key 'Вверх'"},
  };
  // The text is escaped in the failure output as well, so a failing case does not send its raw
  // control bytes to the terminal.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << PrintableText(c.text);
  EXPECT_EQ(ParseScenario("\xef\xbb\xbf"
                          "frames 2\n",
                          "s.scn")
                .commands.size(),
            1u);
}

TEST(SimScenario, APictureThatCannotBeWrittenNamesTheLineAndThePathPrintably) {
  const Scenario s = ParseScenario("frames 1\npng /nonexistent/\x1b[31m.png\n", "s.scn");
  std::ostringstream out;
  testing::internal::CaptureStderr();  // the missing "sound.dxg" is reported there
  std::string error;
  try {
    ScenarioRunner(s, out, SimPresentation().parts).Run();
  } catch (const ScenarioError& e) {
    error = e.what();
  }
  // Capture and game state are put back after the catch, so both happen whether or not Run threw a
  // ScenarioError.
  testing::internal::GetCapturedStderr();
  ResetGameState();
  // rfind from position 0 tests only the beginning, leaving the system's reason at the end open.
  // Had Run thrown nothing, the empty string would fail here.
  EXPECT_EQ(error.rfind("s.scn:2: cannot write '/nonexistent/\\x1b[31m.png': ", 0), 0u) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

TEST(SimScenario, CommentsAndBlankLinesCountAsLines) {
  EXPECT_EQ(ErrorOf("# one\n\n   # three\nframes 2 # four\nhold Up Nope\n"),
            "scenario.txt:5: unknown key 'Nope'");
}

TEST(SimScenario, MissingFileNamesPathAndReason) {
  try {
    LoadScenario("/nonexistent/dir/run.scn");
    FAIL() << "no error";
  } catch (const ScenarioError& e) {
    // No line number follows the path, since no line was read.
    EXPECT_STREQ(e.what(), "/nonexistent/dir/run.scn: No such file or directory");
  }
}

TEST(SimJsonLine, NumbersRoundTripAndStringsEscape) {
  JsonLine j;
  j.Int("i", -7);
  j.Double("whole", 168.0);
  j.Double("tenth", 0.1);
  j.Double("third", 1.0 / 3.0);
  // JSON has no NaN, so null takes its place and the line stays valid.
  j.Double("nan", std::nan(""));
  j.String("s", "a\"b\\c\n");
  j.BeginArray("a");
  j.ArrayInt(1);
  j.ArrayNull();
  j.EndArray();
  EXPECT_EQ(j.Finish(),
            "{\"i\":-7,\"whole\":168,\"tenth\":0.1,\"third\":0.3333333333333333,\"nan\":null,"
            "\"s\":\"a\\\"b\\\\c\\u000a\",\"a\":[1,null]}");
  // Exact equality is meant: the shortest text must still lead back to the same double, bit for
  // bit.
  EXPECT_EQ(std::stod(DoubleText(1.0 / 3.0)), 1.0 / 3.0);
}

// Without a floating-point to_chars (the web build), state lines must still
// read as they do here: the same text for whole and fractional values,
// either side of the switch between fixed and exponent forms.
TEST(JsonLine, ShortestDoubleTextIsToCharsText) {
  // to_chars takes the shorter of the two forms and the fixed one on a tie: 0.001 and 1e-03 are
  // both five characters, so 0.001 stays fixed, while 0.0001 becomes 1e-04 and 100000 becomes
  // 1e+05. The list also holds negative zero, the smallest subnormal and normal doubles and the
  // largest finite one.
  for (const double v : {0.0,
                         -0.0,
                         1.0,
                         -7.0,
                         168.0,
                         0.1,
                         1.0 / 3.0,
                         -2.5e-07,
                         0.0001,
                         0.001,
                         1e-5,
                         123.456,
                         1e15,
                         1e16,
                         1e20,
                         1e21,
                         1e22,
                         12345678901234567.0,
                         100000.0,
                         1234567.0,
                         5e-324,
                         2.2250738585072014e-308,
                         1.7976931348623157e308,
                         0.30000000000000004,
                         31.5,
                         -6000.25}) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(ec, std::errc());
    // to_chars writes no ending NUL, so the string is cut at p, which is good only after the error
    // check above.
    EXPECT_EQ(ShortestDoubleText(v), std::string(buf, p)) << v;
  }
}
