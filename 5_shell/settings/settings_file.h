#pragma once
// The player's settings file: found in the desktop's place for settings,
// read at the start, written again whole when the window changes.
//   Linux:   $XDG_CONFIG_HOME/reveriscape/settings.conf
//            (~/.config/reveriscape/settings.conf without XDG_CONFIG_HOME)
//   Windows: %APPDATA%\reveriscape\settings.conf
#include <string>
#include <vector>

#include "5_shell/settings/settings_text.h"

// Empty when the environment names no such place (no HOME, a browser page).
std::string SettingsFilePath();

struct SettingsFileRead {
  // A file that is there but cannot be read gives the defaults and a
  // warning, and must not be written over: it may hold the player's work.
  enum class Found { No, Yes, Unreadable };
  Found found = Found::No;
  ParsedSettings parsed;
};

// The settings in `path`, and a warning for each line that was not
// understood; a file that is not there gives the defaults without a word.
SettingsFileRead LoadSettingsFile(const std::string& path);

// Writes the settings so that the file is either the old one or the new one,
// whole, whatever happens: the text goes to a new file beside it, which then
// replaces it. Makes the folder when it is missing. Empty, or why not.
std::string SaveSettingsFile(const std::string& path, const GameSettings& settings);
