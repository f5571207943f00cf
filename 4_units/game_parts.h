#pragma once
// The form's components that the rules use: the field's engine and
// pictures, the player's input, the pick-up sounds and the caption that
// shows where the hero stands. The form makes one and hands it to the round
// start, which gives it to the units it makes.
#include <string>

#include "1_platform/input.h"
#include "2_world/world_parts.h"
#include "3_sound/wave_list.h"

struct GameParts : WorldParts {
  const TDXInput& input;
  TDXWaveList& waves;
  std::string& coordinates;  // the caption of the menu item "N3"
};
