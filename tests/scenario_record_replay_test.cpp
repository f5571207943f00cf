// A game recorded through the same hooks the window uses, then replayed by
// the headless driver: it ends in the recorded state whichever way the game
// ended, a pick-up sound thread drawing beside the main thread included.
// Each game runs in a child process, since quitting ends the process's one
// application for good.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "2_world/game_state.h"
#include "4_units/enemy_turn.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/game_recorder.h"
#include "5_shell/scenario/game_version.h"
#include "5_shell/scenario/scenario_devices.h"
#include "5_shell/settings/rebound_keyboard.h"
#include "tests/support/read_all.h"
#include "tools/sim/game_parts.h"

namespace {
enum class Ending { QuitKey, MenuExit, WindowClosed };

// The keys the player walks and quits with: the shipped ones, or ones the
// settings file moved, which the game sees through the shipped table.
struct PlayersKeys {
  int up = 38, down = 40, left = 37, right = 39, quit = 27;
  bool moved = false;
};
constexpr PlayersKeys kShippedKeys;
constexpr PlayersKeys kMovedKeys{'W', 'S', 'A', 'D', 'Q', true};

KeyTable TableOf(const PlayersKeys& k) {
  KeyTable t = DefaultKeyTable();
  const std::pair<int, int> rows[] = {{InputUp, k.up},
                                      {InputDown, k.down},
                                      {InputLeft, k.left},
                                      {InputRight, k.right},
                                      {InputQuit, k.quit}};
  for (auto [state, key] : rows) {
    for (int i = 0; i < kKeysPerState; ++i) t[kKeysPerState * state + i] = 0;
    t[kKeysPerState * state] = key;
  }
  return t;
}

// The game as the window would run it: frames 10 or 11 ms apart with a turn
// before every other one, the way out of the yard to the weapon, a while in
// the background, then the end. With a shifted clock the machine sleeps
// for over an hour on the way, and the clock steps back, once in front and
// once in the background.
void PlayAndRecord(const std::string& path, Ending ending, bool shiftedClock,
                   const PlayersKeys& k) {
  SimClock clock;
  SimEvents events;
  SimKeyboard keys;
  ReboundKeyboard rebound(keys, TableOf(k));
  GameRecorder rec;
  if (!rec.Begin(path, clock).empty()) std::exit(3);
  std::unique_ptr<TextWriter> text = SimOverlayWriter();
  FormServices s;
  s.clock = &clock;
  s.events = &events;
  s.keyboard = rec.Keyboard(k.moved ? static_cast<KeyboardSource*>(&rebound) : &keys);
  s.presenter = rec.Screen(nullptr);
  s.text = text.get();
  s.decoder = SimPictureDecoder();
  s.startAIThread = false;
  const std::function<void()> turn = rec.EnemyTurn(RunEnemyTurn);
  auto form = std::make_unique<TForm1>(s);
  Form1 = form.get();
  form->FormCreate();
  rec.Attach(*form);
  form->Show();
  clock.now = 40;
  form->DXTimer1.Activate(clock.now);
  rec.FocusChanged(true, form->DXTimer1);

  int64_t frame = 0;
  auto frames = [&](int key, int count) {
    keys.keys[key] = 0x80;
    for (int i = 0; i < count; ++i, ++frame) {
      clock.now += 10 + frame % 2;
      if (frame % 2) turn();
      const int32_t lag = form->DXTimer1.Tick(clock.now);
      form->DXTimer1Timer(lag);
      rec.FrameRan(lag, form->DXTimer1);
    }
    keys.keys[key] = 0;
  };
  frames(0, 5);
  frames(k.right, 54);
  frames(k.up, 33);
  if (shiftedClock) clock.now += 3'600'009;
  frames(k.right, 90);
  if (shiftedClock) clock.now -= 25;
  frames(k.up, 67);
  frames(k.left, 200);  // over the weapon
  if (!SoundThread) std::exit(4);
  events.focused = false;
  rec.FocusChanged(false, form->DXTimer1);
  for (int i = 0; i < 20; ++i) turn();
  clock.now += 700;
  if (shiftedClock) clock.now -= 90'000;
  events.focused = true;
  form->DXTimer1.Activate(clock.now);
  rec.FocusChanged(true, form->DXTimer1);
  frames(k.down, 30);
  switch (ending) {
    case Ending::QuitKey:
      frames(k.quit, 1);
      break;
    case Ending::MenuExit:
      form->exit1.Click();
      break;
    case Ending::WindowClosed:
      form->Close();
      break;
  }
  turn();  // served after the game quit: not part of it
  rec.End();
  form.reset();
  std::exit(0);
}

// The driver's output and then its exit status; its messages too, if asked
// (there is no "sound.dxg" where the tests run, which it also says).
std::string Replay(const std::string& path, bool messages = false,
                   const std::string& options = "") {
  std::string out;
  const std::string command = "'" REVERISCAPE_SIM_BINARY "' " + options + " '" + path + "' 2>" +
                              (messages ? "&1" : "/dev/null") + "; echo $?";
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Records one game in a child process. The child runs the test again from
// the top, so the path comes down to it from the parent.
std::string RecordInChild(Ending ending, bool shiftedClock = false,
                          const PlayersKeys& keys = kShippedKeys) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* inherited = std::getenv("REVERISCAPE_RECORD_REPLAY_BASE");
  const std::string path =
      inherited ? inherited : ::testing::TempDir() + "record_replay_" + std::to_string(getpid());
  setenv("REVERISCAPE_RECORD_REPLAY_BASE", path.c_str(), 1);
  EXPECT_EXIT(PlayAndRecord(path, ending, shiftedClock, keys), ::testing::ExitedWithCode(0), "");
  unsetenv("REVERISCAPE_RECORD_REPLAY_BASE");
  return path;
}

void RecordThenReplay(Ending ending, const std::vector<std::string>& words,
                      bool shiftedClock = false, const PlayersKeys& keys = kShippedKeys) {
  const std::string path = RecordInChild(ending, shiftedClock, keys);
  // A sound thread that ran late has its draw written near the end; such
  // lines may stand anywhere, so the ending is looked for without them.
  std::istringstream lines(ReadAll(path));
  std::string recording, draws;
  for (std::string line; std::getline(lines, line);)
    (line.rfind("sound-draw ", 0) == 0 ? draws : recording) += line + "\n";
  for (const std::string& w : words) EXPECT_NE(recording.find(w), std::string::npos) << w;
  EXPECT_FALSE(draws.empty());
  const std::string state = ReadAll(path + ".state");
  EXPECT_FALSE(state.empty());
  EXPECT_EQ(Replay(path), state + "0\n");
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}
}  // namespace

TEST(RecordReplay, QuitKeyEndsInTheRecordedState) {
  RecordThenReplay(Ending::QuitKey, {"\nhold Escape\nframes 1"});
}

// The driver knows nothing of the player's settings: a game played with
// keys moved in them replays all the same.
TEST(RecordReplay, KeysMovedInTheSettingsReplayTheSame) {
  RecordThenReplay(Ending::QuitKey, {"\nhold Escape\nframes 1"}, false, kMovedKeys);
}

TEST(RecordReplay, MenuExitEndsInTheRecordedState) {
  RecordThenReplay(Ending::MenuExit, {"\nmenu exit\nprint end\n"});
}

TEST(RecordReplay, ClosedWindowEndsInTheRecordedState) {
  RecordThenReplay(Ending::WindowClosed, {"\nmenu exit  # the window was closed\nprint end\n"});
}

// Lags the game's timer took as they came: over an hour, and the 32-bit
// clock's wrap for a step back.
TEST(RecordReplay, AShiftedClockEndsInTheRecordedState) {
  RecordThenReplay(Ending::QuitKey,
                   {"\nframes 1 lag 3600019\n", "\nframes 1 lag 4294967281\n",
                    "\nframes 1 lag 4294877996\nfocus gain\n"},
                   true);
}

// A recording cut short (the game killed at a line's end, the disk full)
// lacks its end mark and is refused unless replayed anyway; one edited ends
// elsewhere and says so; one cut in the middle of a line, or made by another
// version, names the line.
TEST(RecordReplay, DamagedRecordingsAreRefused) {
  const std::string path = RecordInChild(Ending::QuitKey);
  const std::string recording = ReadAll(path);
  ASSERT_FALSE(recording.empty());
  const size_t half = recording.find('\n', recording.size() / 2) + 1;
  const int halfLines =
      static_cast<int>(std::count(recording.begin(), recording.begin() + half, '\n'));
  const std::string differs = ": replay differs from the recording at its end (";
  const std::string cut = recording.substr(0, half);
  const std::string withoutEndMark = recording.substr(0, recording.rfind("recording ends\n"));
  const struct {
    std::string text, options, message;
  } cases[] = {
      {cut, "", path + ": the recording ends early (no end mark); --partial replays it anyway\n"},
      {withoutEndMark, "", path + ": the recording ends early (no end mark)"},
      {cut, "--partial",
       path + ": the recording ends early (no end mark); replayed as far as it goes\n"},
      {cut, "--partial", differs},
      {cut + "frames 1 la", "",
       path + ":" + std::to_string(halfLines + 1) +
           ": 'frames' takes a count and optionally 'lag MS' or 'lag MS,MS,...'\n"},
      {cut + "hold Right\n" + recording.substr(half), "", differs},
      {"version 0.0.1\n" + recording, "",
       path + ":1: recorded by reveriscape 0.0.1, this is reveriscape " + GameVersion() + "\n"},
  };
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    const std::string out = Replay(path, true, c.options);
    EXPECT_NE(out.find(c.message), std::string::npos) << c.options << "\n" << out;
    EXPECT_EQ(out.substr(out.size() - std::min<size_t>(out.size(), 3)), "\n1\n") << out;
  }
  // Replayed anyway, a recording that lost only its end mark ends where it should.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << withoutEndMark;
  EXPECT_EQ(Replay(path, false, "--partial"), ReadAll(path + ".state") + "0\n");
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}

// A recording from before the end marks replays as it did, its end
// unchecked and said so on standard error only; a scenario written by hand
// (no version line) is no recording and gets no word.
TEST(RecordReplay, RecordingsWithoutMarksReplayAsBefore) {
  const std::string path = RecordInChild(Ending::MenuExit);
  std::istringstream lines(ReadAll(path));
  std::string older, handWritten;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("recording ", 0) == 0) continue;
    older += line + "\n";
    if (line.rfind("version ", 0) != 0) handWritten += line + "\n";
  }
  const std::string state = ReadAll(path + ".state");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
  EXPECT_EQ(Replay(path), state + "0\n");
  const std::string note =
      path + ": recorded without an end mark, so whether it is whole cannot be checked\n";
  EXPECT_NE(Replay(path, true).find(note), std::string::npos);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << handWritten;
  EXPECT_EQ(Replay(path), state + "0\n");
  EXPECT_EQ(Replay(path, true).find("end mark"), std::string::npos);
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}

// The driver's output never replaces what its replay is judged by.
TEST(RecordReplay, TheDriverNeverWritesOverTheRecordingOrItsState) {
  const std::string path = RecordInChild(Ending::MenuExit);
  const std::string recording = ReadAll(path), state = ReadAll(path + ".state");
  for (const std::string& out : {path + ".state", path}) {
    const std::string said = Replay(path, true, "-o '" + out + "'");
    EXPECT_NE(said.find(" would overwrite "), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.size() - 2), "2\n") << said;
  }
  EXPECT_EQ(ReadAll(path), recording);
  EXPECT_EQ(ReadAll(path + ".state"), state);
  std::remove(path.c_str());
  std::remove((path + ".state").c_str());
}
