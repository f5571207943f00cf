#pragma once
// The player's keys, as the settings file binds them, shown to the game as
// the keys the game ships with: holding the player's key for a state holds
// that state's first shipped key. The game's key table stays the shipped
// one, so a recording holds the keys that table reads and replays the same
// in the headless driver, whatever the player's bindings were.
#include <cstdint>

#include "1_platform/platform_services.h"
#include "5_shell/settings/game_settings.h"

class ReboundKeyboard : public KeyboardSource {
 public:
  ReboundKeyboard(KeyboardSource& keys, const KeyTable& playersKeys);
  void ReadKeys(uint8_t (&table)[256]) override;

 private:
  KeyboardSource& keys_;
  KeyTable playersKeys_;
  // The shipped key that stands for each state; 0 where the shipped table
  // binds none (states the game does not read from the keyboard).
  int32_t shippedKey_[kInputStateCount] = {};
};
