#pragma once
// Names the scenario uses for keys (Windows virtual-key codes, since that is
// the table the input component reads) and for input states.
#include <optional>
#include <string>
#include <string_view>

#include "5_shell/scenario/scenario.h"

// "Up", "KP8", "F12", "Space", "K", "InputUp" ...; letter case ignored.
// "VK1" to "VK255" name any virtual-key code.
std::optional<KeyRef> FindKeyName(std::string_view name);

// The name a recording writes for a virtual-key code (1 to 255): its first
// name above, else "VK" and the code.
std::string KeyNameOf(int32_t code);

// The key pressed for an input state when the form's key table binds none
// (the stored bindings' first key of each state).
int32_t FallbackKeyForState(int32_t state);
