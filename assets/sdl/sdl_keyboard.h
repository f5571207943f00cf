#pragma once
// The keyboard as the input component sees it: SDL's physical key state
// turned into a table indexed by Windows virtual-key code. Keys are taken by
// position (scancode), so K/J/H/L walk from the same keys on any layout and
// the keypad digits walk whatever Num Lock says.
#include <SDL.h>

#include <cstdint>

#include "shell/platform/platform_services.h"

// The virtual-key code of a physical key; 0 for keys the game has no code for.
uint8_t VirtualKeyForScancode(SDL_Scancode scancode);

// Marks (bit 7) the virtual key of every scancode that is down in state.
void FillVirtualKeyTable(const uint8_t* state, int stateCount, uint8_t (&table)[256]);

class SdlKeyboardSource : public KeyboardSource {
 public:
  // Reads SDL_GetKeyboardState, which the event pump keeps current.
  void ReadKeys(uint8_t (&table)[256]) override;
};
