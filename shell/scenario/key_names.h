#pragma once
// Names the scenario uses for keys (Windows virtual-key codes, since that is
// the table the input component reads) and for input states.
#include <optional>
#include <string_view>

#include "shell/scenario/scenario.h"

// "Up", "KP8", "F12", "Space", "K", "InputUp" ...; letter case ignored.
std::optional<KeyRef> FindKeyName(std::string_view name);

// The key pressed for an input state when the form's key table binds none
// (the stored bindings' first key of each state).
int32_t FallbackKeyForState(int32_t state);
