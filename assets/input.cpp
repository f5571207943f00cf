#include "assets/input.h"

// Placeholder until the input bindings land: no device reports anything.
TDXInput::TDXInput() {}
std::array<uint8_t, 432> TDXInput::AssignsBytes() const { return {}; }
void TDXInput::Update() {}
bool TDXInput::Active() const { return focus && focus->HasFocus(); }
std::bitset<kInputStateCount> TDXInput::KeyboardStates() const { return {}; }
std::bitset<kInputStateCount> TDXInput::JoystickStates() const { return {}; }
int32_t ScaleJoystickAxis(int32_t, int32_t, int32_t) { return 0; }
