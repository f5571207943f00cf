#pragma once
// The input component: 36 level-triggered states recomputed once per frame
// from the keyboard and the first joystick. The game reads only states.
#include <array>
#include <bitset>
#include <cstdint>

#include "1_platform/platform_services.h"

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
constexpr int kKeysPerState = 3;
constexpr size_t kAssignsByteCount = 4 * kKeysPerState * kInputStateCount;  // 432

// The key table as it is stored with the form: three virtual-key codes per
// state, 32-bit little-endian, state after state.
extern const std::array<uint8_t, kAssignsByteCount> kStoredKeyboardAssigns;

// What the joystick axes read after scaling: -1000..1000.
constexpr int32_t kJoystickRange = 1000;
constexpr int32_t kJoystickDeadZonePercent = 50;

class TDXInput {
 public:
  TDXInput();

  // The devices; either may be null (it then contributes nothing).
  KeyboardSource* keyboard = nullptr;
  JoystickSource* joystick = nullptr;
  // The window focus (ActiveOnly): no device reports while it is false, or
  // while there is no focus source to ask.
  EventSource* focus = nullptr;

  // Keyboard.Assigns: three virtual-key codes per state, loaded from the
  // stored bytes; Assigns[3n + i] is the (i+1)-th code of state n.
  std::array<int32_t, kKeysPerState * kInputStateCount> Assigns{};
  std::array<uint8_t, kAssignsByteCount> AssignsBytes() const;
  void LoadAssigns(const std::array<uint8_t, kAssignsByteCount>& bytes);

  // Recomputes every state from the devices.
  void Update();
  bool State(int n) const { return n >= 0 && n < kInputStateCount && states_[n]; }
  const std::bitset<kInputStateCount>& States() const { return states_; }
  // Tests of game rules hold keys through this; the next Update recomputes.
  // They count as the previous update's union, so that Update switches off
  // whatever the devices no longer hold.
  void SetStatesForTest(const std::bitset<kInputStateCount>& states) {
    states_ = states;
    previousUnion_ = states;
  }

  // The sets one device contributes, for tests.
  std::bitset<kInputStateCount> KeyboardStates() const;
  std::bitset<kInputStateCount> JoystickStates() const;

 private:
  bool Active() const;
  std::bitset<kInputStateCount> states_;
  std::bitset<kInputStateCount> previousUnion_;
};

// The joystick's axis rule: a raw position p in rawMin..rawMax, with
// half = (rawMax - rawMin) div 2 and d = p - half, reads -1000..1000 with a
// 50 % dead zone around the centre. As with the multimedia joystick, the
// raw range must start at 0 for half to be its centre; sources whose axes
// are centred on 0 shift them up first.
int32_t ScaleJoystickAxis(int32_t raw, int32_t rawMin, int32_t rawMax);
