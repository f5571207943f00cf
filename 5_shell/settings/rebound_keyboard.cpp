/*
 * Translates the keyboard on each read: the constructor picks one shipped key per input state, and
 * ReadKeys polls the wrapped source and reports that key while one of the player's keys for the
 * state is held.
 */
#include "5_shell/settings/rebound_keyboard.h"

#include <algorithm>

namespace {
bool IsKey(int32_t code) { return code >= 1 && code <= 255; }
}  // namespace

ReboundKeyboard::ReboundKeyboard(KeyboardSource& keys, const KeyTable& playersKeys)
    : keys_(keys), playersKeys_(playersKeys) {
  const KeyTable shipped = DefaultKeyTable();
  for (int n = 0; n < kInputStateCount; ++n)
    for (int i = 0; i < kKeysPerState && !shippedKey_[n]; ++i)
      if (IsKey(shipped[kKeysPerState * n + i])) shippedKey_[n] = shipped[kKeysPerState * n + i];
}

void ReboundKeyboard::ReadKeys(uint8_t (&table)[256]) {
  uint8_t held[256] = {};
  keys_.ReadKeys(held);
  // Starts from nothing held, so a key the player has bound to no state does not reach the game.
  std::fill(std::begin(table), std::end(table), uint8_t{0});
  for (int n = 0; n < kInputStateCount; ++n) {
    if (!shippedKey_[n]) continue;
    for (int i = 0; i < kKeysPerState; ++i) {
      const int32_t code = playersKeys_[kKeysPerState * n + i];
      if (IsKey(code) && (held[code] & 0x80)) table[shippedKey_[n]] = 0x80;
    }
  }
}
