/*
 * Tests how TDXInput turns key codes and joystick readings into a set of on/off states. Each
 * Update asks the focus source first, then unites what the Assigns table finds on the keyboard
 * with what the joystick reports. Assigns holds three key codes per state, and its byte form
 * stores each as four bytes. The fixture plugs in fake devices, so a test sets what is held, runs
 * one frame and compares the resulting states. ScaleJoystickAxis is tested alone, because its dead
 * zone and rounding decide when a direction turns on.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "1_platform/input.h"
#include "tests/support/fakes.h"

namespace {

// Windows virtual-key codes the tests press.
constexpr int VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38,
              VK_RIGHT = 39, VK_DOWN = 40, VK_NUMPAD2 = 98, VK_NUMPAD4 = 100, VK_NUMPAD6 = 102,
              VK_NUMPAD8 = 104, VK_F2 = 113, VK_F12 = 123;

// A joystick whose reading the test sets directly. It starts with each axis at 1000, the middle of
// 0 to 2000, and no button down; clearing present makes Read fail as for a missing device.
class Stick : public JoystickSource {
 public:
  bool present = true;
  JoystickReading reading{0, 2000, 1000, 0, 2000, 1000, 0, 2000, 1000, 0};
  bool Read(JoystickReading& r) override {
    if (!present) return false;
    r = reading;
    return true;
  }
};

// The seven states the game reads.
constexpr int kGameStates[] = {InputUp,   InputDown,    InputLeft, InputRight,
                               InputFire, InputRebuild, InputQuit};

// Connects the three fakes to the input by plain pointers, which a test may set to null to take a
// device away.
class InputFixture : public ::testing::Test {
 protected:
  InputFixture() {
    input.keyboard = &keys;
    input.joystick = &stick;
    input.focus = &focus;
  }
  // Runs one frame with exactly these keys down; keys from the frame before are let go unless they
  // are listed again.
  void Frame(std::initializer_list<int> held) {
    keys.held = held;
    input.Update();
  }
  // Gathers all states that are on, so comparing the set also catches a state that should have
  // stayed off.
  std::set<int> OnStates() const {
    std::set<int> on;
    for (int n = 0; n < kInputStateCount; ++n)
      if (input.State(n)) on.insert(n);
    return on;
  }
  HeldKeys keys;
  Stick stick;
  FocusedEvents focus;
  TDXInput input;
};

}  // namespace

TEST(InputKeyTable, StoredBytesAreTheThreeCodesOfEachState) {
  // Built here from the binding rows, independently of the stored literal.
  struct Row {
    int state, a, b, c;
  };
  // The columns are the state and its three key codes, where 0 means no key. The position matters:
  // states 34 and 35 have their key in the second place.
  const Row rows[] = {{0, 75, 38, 104}, {1, 74, 40, 98}, {2, 72, 37, 100},
                      {3, 76, 39, 102}, {4, 90, 32, 0},  {5, 88, 13, 0},
                      {12, 113, 0, 0},  {34, 0, 123, 0}, {35, 0, 27, 0}};
  std::array<uint8_t, 432> expected{};
  for (const Row& r : rows) {
    // A state takes 12 bytes, four per code. These codes fit in one byte, so only the lowest byte
    // is written: key 123 of state 34 lands at 12 * 34 + 4 = 412.
    expected[12 * r.state] = static_cast<uint8_t>(r.a);
    expected[12 * r.state + 4] = static_cast<uint8_t>(r.b);
    expected[12 * r.state + 8] = static_cast<uint8_t>(r.c);
  }
  TDXInput input;
  EXPECT_EQ(input.AssignsBytes(), expected);
  EXPECT_EQ(kStoredKeyboardAssigns, expected);
  EXPECT_EQ(input.Assigns[3 * 34 + 1], 123);
  EXPECT_EQ(input.Assigns[3 * 35 + 0], 0);
}

TEST(InputKeyTable, BytesAreLittleEndianSigned) {
  TDXInput input;
  // Entry 7 starts at byte 28 and entry 8 at byte 32, so -2 gives FE FF FF FF from 28 on and
  // 0x1234 gives 34 12 00 00 from 32 on.
  input.Assigns[7] = -2;      // 0xFFFFFFFE
  input.Assigns[8] = 0x1234;  // beyond the key range: never tested
  const auto bytes = input.AssignsBytes();
  EXPECT_EQ(bytes[28], 0xFE);
  EXPECT_EQ(bytes[31], 0xFF);
  EXPECT_EQ(bytes[32], 0x34);
  EXPECT_EQ(bytes[33], 0x12);
  TDXInput reloaded;
  reloaded.LoadAssigns(bytes);
  EXPECT_EQ(reloaded.Assigns, input.Assigns);
}

TEST_F(InputFixture, KeysOfTheTableTurnOnTheirStates) {
  struct Case {
    int vk;
    int state;
  };
  const Case cases[] = {{'K', InputUp},         {VK_UP, InputUp},       {VK_NUMPAD8, InputUp},
                        {'J', InputDown},       {VK_DOWN, InputDown},   {VK_NUMPAD2, InputDown},
                        {'H', InputLeft},       {VK_LEFT, InputLeft},   {VK_NUMPAD4, InputLeft},
                        {'L', InputRight},      {VK_RIGHT, InputRight}, {VK_NUMPAD6, InputRight},
                        {'Z', InputFire},       {VK_SPACE, InputFire},  {VK_F12, InputRebuild},
                        {VK_ESCAPE, InputQuit}, {'X', InputButton2},    {VK_RETURN, InputButton2},
                        {VK_F2, InputButton9}};
  for (const Case& c : cases) {
    Frame({c.vk});
    EXPECT_EQ(OnStates(), std::set<int>{c.state}) << "key " << c.vk;
    // Letting go must clear the state before the next key is tried.
    Frame({});
    EXPECT_TRUE(OnStates().empty()) << "key " << c.vk;
  }
}

TEST_F(InputFixture, TwoKeysOfOneStateKeepItOnUntilBothAreUp) {
  Frame({'K', VK_UP});
  EXPECT_TRUE(input.State(InputUp));
  Frame({VK_UP});
  EXPECT_TRUE(input.State(InputUp));
  Frame({});
  EXPECT_FALSE(input.State(InputUp));
}

TEST_F(InputFixture, HeldKeysStayOnEveryFrameAndCombine) {
  for (int frame = 0; frame < 3; ++frame) {
    Frame({VK_UP, VK_LEFT});
    EXPECT_EQ(OnStates(), (std::set<int>{InputUp, InputLeft}));
  }
}

TEST_F(InputFixture, NothingWhileTheWindowIsNotInFront) {
  focus.focused = false;
  // The stick is pushed and its button held as well, so this shows that a lost focus silences the
  // joystick along with the keyboard.
  stick.reading.buttons = 1;
  stick.reading.x = 0;
  Frame({VK_UP, 'Z', VK_ESCAPE});
  EXPECT_TRUE(OnStates().empty());
  focus.focused = true;
  Frame({VK_UP});
  // Only this state is checked here, since the stick is still held left with its button down.
  EXPECT_TRUE(input.State(InputUp));
  // Losing the focus with the key still held has to turn off a state that was on.
  focus.focused = false;
  Frame({VK_UP});
  EXPECT_TRUE(OnStates().empty());
}

TEST_F(InputFixture, NoFocusSourceMeansNothingIsReported) {
  // Without a focus source the window counts as not being in front.
  input.focus = nullptr;
  Frame({VK_UP});
  EXPECT_TRUE(OnStates().empty());
}

TEST_F(InputFixture, UnusedKeysChangeNoneOfTheGamesStates) {
  // These keys do turn on states 5 and 12, but neither is among the seven in kGameStates.
  Frame({'X', VK_RETURN, VK_F2});
  for (int n : kGameStates) EXPECT_FALSE(input.State(n)) << n;
}

TEST_F(InputFixture, OnlyCodesOneTo255AreTested) {
  // Out-of-range codes in the table are skipped, never read out of bounds.
  input.Assigns[3 * 20 + 0] = 0;
  input.Assigns[3 * 20 + 1] = 256;
  input.Assigns[3 * 20 + 2] = -1;
  // Code 0 is reported as held, so an entry of 0 would turn the state on if it were tested like a
  // real key.
  keys.held = {0, 255};
  input.Update();
  EXPECT_FALSE(input.State(20));
  input.Assigns[3 * 20 + 2] = 255;
  input.Update();
  EXPECT_TRUE(input.State(20));
}

TEST_F(InputFixture, DevicesAreOptional) {
  input.keyboard = nullptr;
  input.joystick = nullptr;
  Frame({VK_UP});
  EXPECT_TRUE(OnStates().empty());
}

TEST(JoystickAxis, DeadZoneIsHalfOfTheHalfRange) {
  // Raw 0..2000: half 1000, dead 500; d = p - 1000.
  struct Case {
    int raw, scaled;
  };
  // Beyond the dead zone the remaining 500 units spread over 1000 steps: 1501 is one unit past it
  // and gives 2, 1750 is 250 past it and gives 500. Readings outside the range, such as 2500, stop
  // at 1000.
  const Case cases[] = {{1000, 0},  {1500, 0},   {500, 0},     {1501, 2},
                        {499, -2},  {1750, 500}, {250, -500},  {2000, 1000},
                        {0, -1000}, {1001, 0},   {2500, 1000}, {-500, -1000}};
  for (const Case& c : cases) EXPECT_EQ(ScaleJoystickAxis(c.raw, 0, 2000), c.scaled) << c.raw;
}

TEST(JoystickAxis, RoundsToNearestWithHalvesToEven) {
  // Raw 0..65535: half 32767, dead 16383, travel 16384 for 1000 steps.
  EXPECT_EQ(ScaleJoystickAxis(32767 + 16383 + 8, 0, 65535), 0);  // 0.488
  EXPECT_EQ(ScaleJoystickAxis(32767 + 16383 + 9, 0, 65535), 1);  // 0.549
  // With d = -32767, the distance past the dead zone is 16384, the full travel, so the result is
  // exactly -1000.
  EXPECT_EQ(ScaleJoystickAxis(0, 0, 65535), -1000);              // d = -32767
  EXPECT_EQ(ScaleJoystickAxis(65535, 0, 65535), 1000);           // 1000.06
  // Raw 0..64: half 32, dead 16, travel 16, so one step past the dead zone
  // is 62.5 and three are 187.5: exact halves go to the even neighbour.
  EXPECT_EQ(ScaleJoystickAxis(32 + 17, 0, 64), 62);
  EXPECT_EQ(ScaleJoystickAxis(32 + 19, 0, 64), 188);
  EXPECT_EQ(ScaleJoystickAxis(32 - 17, 0, 64), -62);
  // A range with no travel reads 0 instead of dividing by zero.
  EXPECT_EQ(ScaleJoystickAxis(5, 0, 0), 0);
  // A maximum below the minimum counts as no travel too.
  EXPECT_EQ(ScaleJoystickAxis(5, 10, 0), 0);
}

TEST_F(InputFixture, JoystickDirectionsAndButtons) {
  struct Case {
    int x, y;
    uint32_t buttons;
    std::set<int> on;
  };
  // Bit n of the buttons turns on state 4 + n: bit 0 gives state 4, bit 8 gives 12 and bit 31
  // gives 35. A smaller y means up.
  const Case cases[] = {
      {1000, 1000, 0, {}},
      {1499, 501, 0, {}},  // less than halfway: no direction
      {1700, 1000, 0, {InputRight}},
      {200, 1000, 0, {InputLeft}},
      {1000, 100, 0, {InputUp}},
      {1000, 1900, 0, {InputDown}},
      {0, 0, 0, {InputLeft, InputUp}},
      {1000, 1000, 1u << 0, {InputFire}},
      {1000, 1000, 1u << 1, {InputButton2}},
      {1000, 1000, 1u << 8, {InputButton9}},
      {1000, 1000, 1u << 30, {InputRebuild}},
      {1000, 1000, 1u << 31, {InputQuit}},
      {1000, 1000, 1u << 2, {6}},
  };
  for (const Case& c : cases) {
    stick.reading.x = c.x;
    stick.reading.y = c.y;
    stick.reading.buttons = c.buttons;
    Frame({});
    EXPECT_EQ(OnStates(), c.on) << c.x << "," << c.y << " buttons " << c.buttons;
  }
}

TEST_F(InputFixture, JoystickAndKeyboardAreUnited) {
  stick.reading.x = 0;  // left
  Frame({VK_UP});
  EXPECT_EQ(OnStates(), (std::set<int>{InputUp, InputLeft}));
  stick.present = false;  // pulled out: contributes nothing, no error
  Frame({VK_UP});
  EXPECT_EQ(OnStates(), std::set<int>{InputUp});
}

TEST_F(InputFixture, StatesHeldForATestAreRecomputedByTheNextUpdate) {
  std::bitset<kInputStateCount> held;
  held[InputUp] = true;
  // The forced states last only until the next Update, which works them out anew from the devices
  // instead of adding to them.
  input.SetStatesForTest(held);
  EXPECT_TRUE(input.State(InputUp));
  Frame({});  // nothing held on the devices
  EXPECT_TRUE(OnStates().empty());
  Frame({VK_LEFT});
  EXPECT_EQ(OnStates(), std::set<int>{InputLeft});
}
