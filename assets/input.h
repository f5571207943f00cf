#pragma once
// The input component: 36 level-triggered states recomputed once per frame
// from the keyboard and the first joystick. The game reads only states.
#include <array>
#include <bitset>
#include <cstdint>

#include "shell/platform/platform_services.h"

enum InputStateIndex : int {
  InputUp = 0,
  InputDown = 1,
  InputLeft = 2,
  InputRight = 3,
  InputFire = 4,
  InputButton2 = 5,
  InputButton9 = 12,
  InputRebuild = 34,
  InputQuit = 35,
};
constexpr int kInputStateCount = 36;

class TDXInput {
 public:
  TDXInput();

  // The devices; either may be null (it then contributes nothing).
  KeyboardSource* keyboard = nullptr;
  JoystickSource* joystick = nullptr;
  // The window focus (ActiveOnly): no device reports while it is false.
  EventSource* focus = nullptr;

  // Keyboard.Assigns: three virtual-key codes per state, stored as the 432
  // bytes of 108 little-endian 32-bit integers.
  std::array<int32_t, 3 * kInputStateCount> Assigns{};
  std::array<uint8_t, 432> AssignsBytes() const;

  // Recomputes every state from the devices.
  void Update();
  bool State(int n) const { return n >= 0 && n < kInputStateCount && states_[n]; }
  const std::bitset<kInputStateCount>& States() const { return states_; }
  // Tests of game rules hold keys through this; the next Update recomputes.
  void SetStatesForTest(const std::bitset<kInputStateCount>& states) { states_ = states; }

  // The sets one device contributes, for tests.
  std::bitset<kInputStateCount> KeyboardStates() const;
  std::bitset<kInputStateCount> JoystickStates() const;

 private:
  bool Active() const;
  std::bitset<kInputStateCount> states_;
  std::bitset<kInputStateCount> previousUnion_;
};

// The joystick's axis rule: range -1000..1000 with a 50 % dead zone.
int32_t ScaleJoystickAxis(int32_t raw, int32_t rawMin, int32_t rawMax);
