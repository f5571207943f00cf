#pragma once
// What the player's settings file holds, with the game's defaults: the
// screen, the window's size and place, the scaling, the sound volume and
// the keys of every input state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "1_platform/input.h"
#include "1_platform/scale_mode.h"
#include "5_shell/command_line.h"

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};
struct WindowPlace {
  int x = 0, y = 0;
  bool operator==(const WindowPlace&) const = default;
};

using KeyTable = std::array<int32_t, kKeysPerState * kInputStateCount>;

// The key table the game ships with (TDXInput's stored bindings).
KeyTable DefaultKeyTable();

struct GameSettings {
  bool fullScreen = true;
  // Unset: the first window is the largest whole multiple that fits, centred.
  std::optional<WindowSize> windowSize;
  std::optional<WindowPlace> windowPlace;
  std::optional<ScaleMode> scaling;  // unset: the game's default
  int volume = 100;                  // percent; 100 plays every sound as made
  KeyTable keys = DefaultKeyTable();
  // Lines the game did not understand, as the player wrote them: kept when
  // the file is written again, so a typo is not silently thrown away.
  std::vector<std::string> notUnderstood;

  bool operator==(const GameSettings&) const = default;
};

// This run's options: the command line's, and the settings where the
// command line leaves a choice open.
GameOptions WithSettings(GameOptions options, const GameSettings& settings);
