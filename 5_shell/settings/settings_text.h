#pragma once
// The settings file's text: "name = value" lines, "#" comments, written
// with a comment before each group so that a player can edit it by hand.
#include <string>
#include <string_view>
#include <vector>

#include "5_shell/settings/game_settings.h"

struct ParsedSettings {
  GameSettings settings;
  // One line per damaged or unknown line: "FILE:LINE: what; what is used".
  std::vector<std::string> warnings;
};

// `fileName` only names the file in the warnings.
ParsedSettings ParseSettings(std::string_view text, const std::string& fileName);

std::string SettingsText(const GameSettings& settings);

// The states the keyboard reaches: those the shipped table binds keys to
// (the others are the joystick's buttons alone).
bool StateTakesKeys(int state);

// The settings file's name for input state n: "up", "fire", "button9",
// "rebuild", "quit"...
std::string InputStateSettingName(int state);
