/*
 * Checks how SDL keys and sticks become virtual-key codes and input states. The key tests call the
 * mapping functions directly with made-up scancodes, keycodes and state arrays, so they need no
 * window or keyboard. The stick tests attach one of SDL's virtual joysticks, set its axes, buttons
 * and hat, and let TDXInput poll it through SdlJoystickSource. PlugIn has to come before Set or
 * SetPad, which work through the handle it opens. Stick results are compared as whole sets of
 * states, so an extra state fails just as a missing one does.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "1_platform/input.h"
#include "1_platform/sdl/sdl_joystick.h"
#include "1_platform/sdl/sdl_keyboard.h"
#include "tests/support/fakes.h"

TEST(InputSdlKeyboard, KeysOfTheTableMapToTheirVirtualKeys) {
  struct Case {
    SDL_Scancode scancode;
    int vk;
  };
  // The mapping is not one to one: Return and keypad Enter both give 13, while the keypad digits
  // keep codes apart from the top row, so 8 on the keypad is 104 and not 56.
  const Case cases[] = {
      {SDL_SCANCODE_K, 75},      {SDL_SCANCODE_J, 74},        {SDL_SCANCODE_H, 72},
      {SDL_SCANCODE_L, 76},      {SDL_SCANCODE_Z, 90},        {SDL_SCANCODE_X, 88},
      {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_UP, 38},       {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_RIGHT, 39},    {SDL_SCANCODE_KP_8, 104},
      {SDL_SCANCODE_KP_2, 98},   {SDL_SCANCODE_KP_4, 100},    {SDL_SCANCODE_KP_6, 102},
      {SDL_SCANCODE_KP_0, 96},   {SDL_SCANCODE_KP_9, 105},    {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_F2, 113},      {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_1, 49},      {SDL_SCANCODE_9, 57},        {SDL_SCANCODE_0, 48},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyForScancode(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
  // 0 stands for "no key". The second value is one past the last scancode, so a plain table lookup
  // without a range check would read beyond its end here.
  EXPECT_EQ(VirtualKeyForScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(VirtualKeyForScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
}

TEST(InputSdlKeyboard, EveryTableCodeHasAPhysicalKey) {
  // Each code the states are bound to must be reachable from some scancode.
  TDXInput input;
  for (int32_t code : input.Assigns) {
    // An entry of 0 would prove nothing: the unknown scancode itself maps to 0, so the search
    // would succeed at its first step.
    if (code == 0) continue;
    bool found = false;
    for (int sc = 0; sc < SDL_NUM_SCANCODES && !found; ++sc)
      found = VirtualKeyForScancode(static_cast<SDL_Scancode>(sc)) == code;
    EXPECT_TRUE(found) << code;
  }
}

TEST(InputSdlKeyboard, HeldScancodesFillTheKeyTable) {
  // Indexed by scancode, one byte per key, the form SDL_GetKeyboardState hands out.
  std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
  state[SDL_SCANCODE_KP_8] = 1;
  state[SDL_SCANCODE_KP_ENTER] = 1;
  state[SDL_SCANCODE_UNKNOWN] = 1;  // no code: ignored
  uint8_t table[256];
  std::fill(std::begin(table), std::end(table), uint8_t{0x55});  // stale contents are cleared
  FillVirtualKeyTable(state.data(), static_cast<int>(state.size()), table);
  // All 256 entries are compared, so a leftover 0x55 or a key written to the wrong slot fails too.
  // Keypad 8 must land on 104 and keypad Enter on 13.
  for (int vk = 0; vk < 256; ++vk) {
    const bool down = vk == 104 || vk == 13;
    EXPECT_EQ(table[vk], down ? 0x80 : 0) << vk;
  }
  // A short state array (an older SDL) is read only as far as it goes.
  FillVirtualKeyTable(state.data(), SDL_SCANCODE_KP_8, table);
  // The length passed equals the index of keypad 8, which makes that key the first one out of
  // reach. Its state byte is still 1, so a 0 here shows both that the length is respected and that
  // the 0x80 from the call before was cleared.
  EXPECT_EQ(table[104], 0);
}

TEST(InputSdlKeyboard, CharacterKeysFollowTheLayoutTheRestStayByPosition) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;  // where the key sits (its US name)
    SDL_Keycode key;        // what the layout puts there
    int vk;
  };
  // The rows fix which of the two inputs wins. Latin letters and common punctuation follow the
  // keycode, giving the code of the capital letter: SDLK_h is 104 but yields 72. Digits, the
  // keypad, arrows and function keys follow the scancode, and so does a keycode with no match of
  // its own, such as the o-umlaut or the Russian el. An unknown scancode gives 0 whatever its
  // keycode says.
  const Case cases[] = {
      {"US H", SDL_SCANCODE_H, SDLK_h, 72},
      {"Dvorak H, on the US J", SDL_SCANCODE_J, SDLK_h, 72},
      {"Dvorak J, on the US C", SDL_SCANCODE_C, SDLK_j, 74},
      {"Dvorak S, on the US semicolon", SDL_SCANCODE_SEMICOLON, SDLK_s, 83},
      {"Dvorak Z, on the US slash", SDL_SCANCODE_SLASH, SDLK_z, 90},
      {"Dvorak semicolon, on the US Z: no letter", SDL_SCANCODE_Z, SDLK_SEMICOLON, 186},
      {"Dvorak apostrophe, on the US Q", SDL_SCANCODE_Q, SDLK_QUOTE, 222},
      {"German Z, on the US Y", SDL_SCANCODE_Y, SDLK_z, 90},
      {"German Y, on the US Z", SDL_SCANCODE_Z, SDLK_y, 89},
      {"German o-umlaut, on the US semicolon", SDL_SCANCODE_SEMICOLON, 0xf6, 186},
      {"French A, on the US Q", SDL_SCANCODE_Q, SDLK_a, 65},
      {"French comma, on the US M", SDL_SCANCODE_M, SDLK_COMMA, 188},
      {"French ampersand over 1: the digit", SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
      {"Russian el, on the US K: by position", SDL_SCANCODE_K, 0x43b, 75},
      {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_UP, 104},
      {"arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
      {"function key", SDL_SCANCODE_F12, SDLK_F12, 123},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
      {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_a, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyForKey(c.scancode, c.key), c.vk) << c.what;
}

TEST(InputSdlKeyboard, TheKeyTableReadsThroughTheLayout) {
  // Dvorak's H, J, K and L sit on the US J, C, V and P.
  const LayoutLookup dvorak = [](SDL_Scancode sc) -> SDL_Keycode {
    switch (sc) {
      case SDL_SCANCODE_J:
        return SDLK_h;
      case SDL_SCANCODE_C:
        return SDLK_j;
      case SDL_SCANCODE_V:
        return SDLK_k;
      case SDL_SCANCODE_P:
        return SDLK_l;
      case SDL_SCANCODE_H:
        return SDLK_d;
      default:
        return SDL_GetKeyFromScancode(sc);  // the US keys without video
    }
  };
  std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
  // Two letter keys whose meanings move and one arrow that must not: the US J types h, the US H
  // types d, and Up stays 38.
  state[SDL_SCANCODE_J] = state[SDL_SCANCODE_H] = state[SDL_SCANCODE_UP] = 1;
  uint8_t table[256];
  FillVirtualKeyTable(state.data(), static_cast<int>(state.size()), table, dvorak);
  for (int vk = 0; vk < 256; ++vk) {
    // The entry for 'J' has to stay 0 although the key at the US J position is held, since on this
    // layout that key is an H.
    const bool down = vk == 'H' || vk == 'D' || vk == 38;
    EXPECT_EQ(table[vk], down ? 0x80 : 0) << vk;
  }
}

namespace {
// SDL's virtual joystick stands in for a real stick, so the real SDL path is
// exercised without hardware or a display.
class InputSdlJoystick : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from SetUp but TearDown still runs, so initialised_ is set between the two
  // checks: a failed init is not undone, while a skip for a real stick still quits the subsystem.
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
    initialised_ = true;
    SDL_JoystickUpdate();
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    input.joystick = &source;
    input.focus = &focus;
  }
  void TearDown() override {
    // The source lets go of its stick before the subsystem goes.
    source.Shutdown();
    Unplug();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  void PlugIn(int hats = 1) {
    // A stick SDL's controller database does not know: read by its raw
    // numbers (known pads: platform_sdl_gamepad_test.cpp).
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 32, hats);
    ASSERT_GE(index_, 0) << SDL_GetError();
    handle_ = SDL_JoystickOpen(index_);
    ASSERT_NE(handle_, nullptr) << SDL_GetError();
  }
  // The handle is closed before its device is detached. Resetting both fields makes a second call
  // do nothing, which TearDown relies on after tests that have already unplugged the stick or
  // never had one.
  void Unplug() {
    if (handle_) SDL_JoystickClose(handle_);
    handle_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // Sets both steering axes and all 32 buttons, so nothing carries over from an earlier call; the
  // default of -1 matches no button and releases them all. The hat and the third axis are left as
  // they were.
  void Set(int16_t x, int16_t y, int button = -1) {
    SDL_JoystickSetVirtualAxis(handle_, 0, x);
    SDL_JoystickSetVirtualAxis(handle_, 1, y);
    for (int b = 0; b < 32; ++b) SDL_JoystickSetVirtualButton(handle_, b, b == button);
  }
  void SetPad(Uint8 hat) { SDL_JoystickSetVirtualHat(handle_, 0, hat); }
  std::bitset<kInputStateCount> Frame() {
    input.Update();
    return input.States();
  }

  // The input object keeps pointers to the source and the focus, so it is declared after them and
  // thereby destroyed before them.
  SdlJoystickSource source;
  FocusedEvents focus;
  TDXInput input;

 private:
  bool initialised_ = false;
  int index_ = -1;
  SDL_Joystick* handle_ = nullptr;
};

std::bitset<kInputStateCount> Only(std::initializer_list<int> states) {
  std::bitset<kInputStateCount> b;
  for (int s : states) b.set(s);
  return b;
}
}  // namespace

TEST_F(InputSdlJoystick, AxesThroughTheDeadZone) {
  PlugIn();
  struct Case {
    int16_t x, y;
    std::bitset<kInputStateCount> on;
  };
  // The switch-on point lies between 16000 and 20000 on either axis. SDL's y grows downwards, so a
  // negative y means up.
  const Case cases[] = {
      {0, 0, Only({})},
      {-16000, 16000, Only({})},  // less than halfway toward the end stops
      {16000, -16000, Only({})},
      {-32768, 0, Only({InputLeft})},
      {32767, 0, Only({InputRight})},
      {0, -25000, Only({InputUp})},
      {0, 25000, Only({InputDown})},
      {-20000, 20000, Only({InputLeft, InputDown})},
  };
  for (const Case& c : cases) {
    Set(c.x, c.y);
    EXPECT_EQ(Frame(), c.on) << c.x << "," << c.y;
  }
  JoystickReading r;
  // The reading shifts SDL's signed range up by 32768: -32768 becomes 0, 32767 becomes 65535, and
  // the untouched third axis at 0 becomes 32768. Scaling then maps the two ends to -1000 and 1000.
  Set(-32768, 32767);
  ASSERT_TRUE(source.Read(r));
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 65535);
  EXPECT_EQ(r.z, 32768);
  EXPECT_EQ(ScaleJoystickAxis(r.x, r.minX, r.maxX), -1000);
  EXPECT_EQ(ScaleJoystickAxis(r.y, r.minY, r.maxY), 1000);
}

TEST_F(InputSdlJoystick, ButtonsFeedStatesFourOn) {
  PlugIn();
  struct Case {
    int button;  // SDL counts from 0: button k is index k - 1
    int state;
  };
  const Case cases[] = {
      {0, InputFire}, {1, InputButton2}, {8, InputButton9}, {30, InputRebuild}, {31, InputQuit}};
  for (const Case& c : cases) {
    Set(0, 0, c.button);
    EXPECT_EQ(Frame(), Only({c.state})) << "button " << c.button + 1;
  }
}

TEST_F(InputSdlJoystick, DPadSteersLikeTheStick) {
  PlugIn();
  struct Case {
    Uint8 hat;
    int16_t x;
    int button;
    std::bitset<kInputStateCount> on;
  };
  const Case cases[] = {
      {SDL_HAT_CENTERED, 0, -1, Only({})},
      {SDL_HAT_UP, 0, -1, Only({InputUp})},
      {SDL_HAT_DOWN, 0, -1, Only({InputDown})},
      {SDL_HAT_LEFT, 0, -1, Only({InputLeft})},
      {SDL_HAT_RIGHT, 0, -1, Only({InputRight})},
      {SDL_HAT_LEFTUP, 0, -1, Only({InputLeft, InputUp})},
      {SDL_HAT_RIGHTDOWN, 0, -1, Only({InputRight, InputDown})},
      {SDL_HAT_LEFT, 32767, -1, Only({InputLeft, InputRight})},  // pad and stick both count
      {SDL_HAT_UP, 0, 0, Only({InputUp, InputFire})},            // buttons keep their numbers
  };
  for (const Case& c : cases) {
    // Set leaves the hat alone, so both calls are needed in each round; otherwise the direction of
    // the previous row would still be held.
    Set(c.x, 0, c.button);
    SetPad(c.hat);
    EXPECT_EQ(Frame(), c.on) << "hat " << int(c.hat) << " x " << c.x;
  }
}

TEST_F(InputSdlJoystick, PluggedInLaterIsPickedUpAndPulledOutGivesNothing) {
  JoystickReading r;
  // With no stick attached, Read reports failure and the frame has no states, rather than an error
  // that would end polling for good.
  EXPECT_FALSE(source.Read(r));
  EXPECT_EQ(Frame(), Only({}));
  PlugIn(0);  // a stick without a D-pad
  Set(0, 0, 31);
  EXPECT_EQ(Frame(), Only({InputQuit}));
  Unplug();
  EXPECT_FALSE(source.Read(r));
  EXPECT_EQ(Frame(), Only({}));
  PlugIn();  // and back again, now with a D-pad
  Set(-32768, 0);
  EXPECT_EQ(Frame(), Only({InputLeft}));
  // The axis is centred first, or Left from the step before would still be on beside Down.
  Set(0, 0);
  SetPad(SDL_HAT_DOWN);
  EXPECT_EQ(Frame(), Only({InputDown}));
  Unplug();  // pulled out with the pad held: the direction goes off
  EXPECT_EQ(Frame(), Only({}));
}
