#include "1_platform/input.h"

#include <cstdlib>

#include "1_platform/rounding.h"

// One row of the stored table: three codes, each as four little-endian bytes.
#define KEYS(a, b, c) a, 0, 0, 0, b, 0, 0, 0, c, 0, 0, 0
#define NO_KEYS KEYS(0, 0, 0)

// clang-format off
const std::array<uint8_t, kAssignsByteCount> kStoredKeyboardAssigns = {
    KEYS(75, 38, 104),  // 0 up: K, Up, keypad 8
    KEYS(74, 40, 98),   // 1 down: J, Down, keypad 2
    KEYS(72, 37, 100),  // 2 left: H, Left, keypad 4
    KEYS(76, 39, 102),  // 3 right: L, Right, keypad 6
    KEYS(90, 32, 0),    // 4 fire: Z, Space
    KEYS(88, 13, 0),    // 5 button 2: X, Return
    NO_KEYS,            // 6
    NO_KEYS,            // 7
    NO_KEYS,            // 8
    NO_KEYS,            // 9
    NO_KEYS,            // 10
    NO_KEYS,            // 11
    KEYS(113, 0, 0),    // 12 button 9: F2
    NO_KEYS,            // 13
    NO_KEYS,            // 14
    NO_KEYS,            // 15
    NO_KEYS,            // 16
    NO_KEYS,            // 17
    NO_KEYS,            // 18
    NO_KEYS,            // 19
    NO_KEYS,            // 20
    NO_KEYS,            // 21
    NO_KEYS,            // 22
    NO_KEYS,            // 23
    NO_KEYS,            // 24
    NO_KEYS,            // 25
    NO_KEYS,            // 26
    NO_KEYS,            // 27
    NO_KEYS,            // 28
    NO_KEYS,            // 29
    NO_KEYS,            // 30
    NO_KEYS,            // 31
    NO_KEYS,            // 32
    NO_KEYS,            // 33
    KEYS(0, 123, 0),    // 34 rebuild: F12
    KEYS(0, 27, 0),     // 35 quit: Escape
};
// clang-format on

#undef KEYS
#undef NO_KEYS

TDXInput::TDXInput() { LoadAssigns(kStoredKeyboardAssigns); }

void TDXInput::LoadAssigns(const std::array<uint8_t, kAssignsByteCount>& bytes) {
  for (size_t i = 0; i < Assigns.size(); ++i) {
    const uint32_t v = uint32_t{bytes[4 * i]} | (uint32_t{bytes[4 * i + 1]} << 8) |
                       (uint32_t{bytes[4 * i + 2]} << 16) | (uint32_t{bytes[4 * i + 3]} << 24);
    Assigns[i] = static_cast<int32_t>(v);
  }
}

std::array<uint8_t, kAssignsByteCount> TDXInput::AssignsBytes() const {
  std::array<uint8_t, kAssignsByteCount> bytes{};
  for (size_t i = 0; i < Assigns.size(); ++i) {
    const uint32_t v = static_cast<uint32_t>(Assigns[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  return bytes;
}

bool TDXInput::Active() const { return focus && focus->HasFocus(); }

std::bitset<kInputStateCount> TDXInput::KeyboardStates() const {
  std::bitset<kInputStateCount> set;
  if (!keyboard || !Active()) return set;
  uint8_t table[256] = {};
  keyboard->ReadKeys(table);
  for (int n = 0; n < kInputStateCount; ++n) {
    for (int i = 0; i < kKeysPerState; ++i) {
      const int32_t code = Assigns[kKeysPerState * n + i];
      if (code >= 1 && code <= 255 && (table[code] & 0x80)) {
        set.set(n);
        break;  // the remaining codes of this state are not looked at
      }
    }
  }
  return set;
}

int32_t ScaleJoystickAxis(int32_t raw, int32_t rawMin, int32_t rawMax) {
  const int64_t half = (int64_t{rawMax} - rawMin) / 2;
  const int64_t dead = half * kJoystickDeadZonePercent / 100;
  if (half - dead <= 0) return 0;  // a degenerate axis has no travel to read
  const int64_t d = int64_t{raw} - half;
  const int64_t magnitude = std::llabs(d);
  if (magnitude <= dead) return 0;
  int64_t value = Round(static_cast<double>(magnitude - dead) * kJoystickRange /
                        static_cast<double>(half - dead));
  // A position beyond the reported end stop still reads the end stop.
  if (value > kJoystickRange) value = kJoystickRange;
  return static_cast<int32_t>(d < 0 ? -value : value);
}

std::bitset<kInputStateCount> TDXInput::JoystickStates() const {
  std::bitset<kInputStateCount> set;
  if (!joystick || !Active()) return set;
  JoystickReading r;
  if (!joystick->Read(r)) return set;
  const int32_t x = ScaleJoystickAxis(r.x, r.minX, r.maxX);
  const int32_t y = ScaleJoystickAxis(r.y, r.minY, r.maxY);
  // Z is scaled like the others but nothing is bound to it.
  (void)ScaleJoystickAxis(r.z, r.minZ, r.maxZ);
  for (int k = 1; k <= 32; ++k)
    if (r.buttons & (uint32_t{1} << (k - 1))) set.set(k + 3);
  if (x < 0 || r.padLeft) set.set(InputLeft);
  if (x > 0 || r.padRight) set.set(InputRight);
  if (y < 0 || r.padUp) set.set(InputUp);
  if (y > 0 || r.padDown) set.set(InputDown);
  return set;
}

void TDXInput::Update() {
  // The mouse is disabled and contributes nothing.
  const std::bitset<kInputStateCount> now = JoystickStates() | KeyboardStates();
  for (int n = 0; n < kInputStateCount; ++n) {
    if (now[n] && !previousUnion_[n]) states_.set(n);
    if (!now[n] && previousUnion_[n]) states_.reset(n);
  }
  previousUnion_ = now;
}
