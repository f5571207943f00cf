/*
 * Fills in a run's screen and scaling from the settings; window size, place, volume and keys do
 * not pass through here.
 */
#include "5_shell/settings/game_settings.h"

KeyTable DefaultKeyTable() { return TDXInput{}.Assigns; }

GameOptions WithSettings(GameOptions options, const GameSettings& settings) {
  if (options.screen == GameOptions::Screen::Default)
    options.screen =
        settings.fullScreen ? GameOptions::Screen::FullScreen : GameOptions::Screen::Window;
  if (!options.scaling) options.scaling = settings.scaling;
  return options;
}
