#pragma once
// The keyboard as the game reads it beside its menu bar. While the bar holds
// the keys (a dropdown open, or a caption chosen from the keys) the game
// reads no key at all. Once it lets go every key reads as it is, except a
// key whose press went to the menu: that one waits for its release, so the
// arrow that chose an item does not walk the hero and the Escape that closed
// the menu does not quit. The joystick never drives the menu and is not
// seen here. The window's recorder reads through this, so a recording holds
// the keys the game read.
#include <bitset>
#include <cstdint>
#include <functional>

#include "1_platform/platform_services.h"

class MenuKeyMask : public KeyboardSource {
 public:
  explicit MenuKeyMask(KeyboardSource* real) : real_(real) {}

  // Whether the menu bar holds the keys now; unset, it never does.
  std::function<bool()> menuHolds;

  // From the window's key events, as they come: a fresh press the menu bar
  // acted on or held the keys for, and any key's release.
  void MenuTookPress(uint8_t virtualKey) { taken_.set(virtualKey); }
  void KeyReleased(uint8_t virtualKey) { taken_.reset(virtualKey); }

  void ReadKeys(uint8_t (&table)[256]) override;

 private:
  KeyboardSource* real_;
  std::bitset<256> taken_;  // pressed for the menu and not yet released
};
