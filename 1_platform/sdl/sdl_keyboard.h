#pragma once
// The keyboard as the input component sees it: SDL's key state turned into a
// table indexed by Windows virtual-key code. Keys that carry a character take
// their code from the active layout, as virtual-key codes do, so the key
// labelled H walks left on a Dvorak keyboard and the key labelled Z attacks
// on a German one. Everything else (arrows, keypad, function keys, Space,
// Return, Escape) goes by position, so the keypad digits walk whatever Num
// Lock says.
#include <SDL.h>

#include <cstdint>

#include "1_platform/platform_services.h"

// The virtual-key code of a physical key on a US layout; 0 for keys the game
// has no code for.
uint8_t VirtualKeyForScancode(SDL_Scancode scancode);

// The virtual-key code of a physical key where the active layout puts `key`
// (SDL's keycode for it, as SDL_GetKeyFromScancode gives). A Latin letter
// gives its letter's code wherever it sits; other ASCII characters on the
// letter block give their punctuation key's code; a key of a non-Latin
// layout (Cyrillic, Greek...) gives the letter of its position.
uint8_t VirtualKeyForKey(SDL_Scancode scancode, SDL_Keycode key);

// What the active layout puts on a physical key.
using LayoutLookup = SDL_Keycode (*)(SDL_Scancode);

// Marks (bit 7) the virtual key of every scancode that is down in state.
void FillVirtualKeyTable(const uint8_t* state, int stateCount, uint8_t (&table)[256],
                         LayoutLookup layout = &SDL_GetKeyFromScancode);

class SdlKeyboardSource : public KeyboardSource {
 public:
  // Reads SDL_GetKeyboardState, which the event pump keeps current.
  void ReadKeys(uint8_t (&table)[256]) override;
};
