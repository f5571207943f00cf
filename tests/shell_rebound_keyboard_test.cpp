// The player's keys from the settings file reach the game's states through
// the shipped key table: a key moved away no longer acts, a key moved or
// added to a state acts for it, and the rest are as shipped.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "5_shell/settings/rebound_keyboard.h"
#include "tests/support/fakes.h"

namespace {
constexpr int VK_SPACE = 32, VK_UP = 38, VK_ESCAPE = 27, VK_CONTROL = 17;

std::bitset<kInputStateCount> Only(std::initializer_list<int> states) {
  std::bitset<kInputStateCount> b;
  for (int s : states) b.set(s);
  return b;
}

void Bind(KeyTable& keys, int state, std::initializer_list<int32_t> codes) {
  for (int i = 0; i < kKeysPerState; ++i) keys[kKeysPerState * state + i] = 0;
  int i = 0;
  for (int32_t c : codes) keys[kKeysPerState * state + i++] = c;
}

TEST(ReboundKeyboard, ThePlayersKeysHoldTheirStates) {
  KeyTable keys = DefaultKeyTable();
  Bind(keys, InputUp, {'W'});                          // moved from K, Up and keypad 8
  Bind(keys, InputFire, {'Z', VK_SPACE, VK_CONTROL});  // Control added
  Bind(keys, InputQuit, {'Q'});                        // moved from Escape
  Bind(keys, InputRebuild, {VK_UP});                   // the Up arrow taken by another state
  struct Case {
    const char* what;
    std::set<int> held;
    std::bitset<kInputStateCount> on;
  };
  const Case cases[] = {
      {"nothing", {}, Only({})},
      {"W walks up", {'W'}, Only({InputUp})},
      {"K no longer does", {'K'}, Only({})},
      {"the Up arrow rebuilds now", {VK_UP}, Only({InputRebuild})},
      {"Control added to fire", {VK_CONTROL}, Only({InputFire})},
      {"Space still fires", {VK_SPACE}, Only({InputFire})},
      {"Q quits", {'Q'}, Only({InputQuit})},
      {"Escape does not", {VK_ESCAPE}, Only({})},
      {"unchanged states as shipped", {'J', 'H'}, Only({InputDown, InputLeft})},
      {"several at once", {'W', 'L', VK_CONTROL}, Only({InputUp, InputRight, InputFire})},
  };
  for (const Case& c : cases) {
    HeldKeys held;
    held.held = c.held;
    FocusedEvents focus;
    ReboundKeyboard rebound(held, keys);
    TDXInput input;  // the shipped table, as the game's form has it
    input.keyboard = &rebound;
    input.focus = &focus;
    EXPECT_EQ(input.KeyboardStates(), c.on) << c.what;
  }
}

TEST(ReboundKeyboard, TheShippedKeysPassAsTheyAre) {
  HeldKeys held;
  ReboundKeyboard rebound(held, DefaultKeyTable());
  const TDXInput input;
  for (int32_t code : input.Assigns) {
    if (code < 1 || code > 255) continue;
    held.held = {code};
    uint8_t table[256];
    std::fill(std::begin(table), std::end(table), uint8_t{0x55});  // stale contents are cleared
    rebound.ReadKeys(table);
    // The state's first key stands for it: the same state, whichever key.
    int down = 0;
    for (int vk = 0; vk < 256; ++vk) down += (table[vk] & 0x80) != 0;
    EXPECT_EQ(down, 1) << code;
    for (int vk = 0; vk < 256; ++vk) EXPECT_TRUE(table[vk] == 0 || table[vk] == 0x80) << vk;
  }
}
}  // namespace
