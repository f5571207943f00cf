#include "5_shell/menu_key_mask.h"

#include <algorithm>

void MenuKeyMask::ReadKeys(uint8_t (&table)[256]) {
  std::fill(std::begin(table), std::end(table), uint8_t{0});
  if (real_) real_->ReadKeys(table);
  const bool holds = menuHolds && menuHolds();
  for (int vk = 0; vk < 256; ++vk) {
    const bool down = (table[vk] & 0x80) != 0;
    // A release the events did not bring (the focus went meanwhile) still ends the wait.
    if (!down) taken_.reset(static_cast<size_t>(vk));
    if (holds || taken_[static_cast<size_t>(vk)]) table[vk] = 0;
  }
}
