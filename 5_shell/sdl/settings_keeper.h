#pragma once
// Keeps the player's settings file up to date with the window: when the
// player moves or resizes it, or switches between window and full screen,
// the file is written again once the window has stayed put for a moment
// (a drag is one change, not a hundred), and at the end of the game.
// What the command line chose for this run alone is never written.
#include <cstdint>
#include <optional>
#include <string>

#include "5_shell/sdl/window_mode.h"
#include "5_shell/settings/game_settings.h"

class SettingsKeeper {
 public:
  // `fileSettings` is what the file held (or the defaults); `writable`
  // false when the file exists but could not be read: it is then left alone.
  SettingsKeeper(std::string path, GameSettings fileSettings, bool writable,
                 const WindowMode& mode);

  // Once a frame, with the frame clock.
  void Watch(uint32_t nowMs);
  // At the end of the game: writes what is still due.
  void Finish();

 private:
  // What the window adds to the file: all a frame has to look at, so the
  // rest of the settings is copied only when they are written.
  struct WindowPart {
    bool fullScreen = true;
    std::optional<WindowSize> size;
    std::optional<WindowPlace> place;
    bool operator==(const WindowPart&) const = default;
  };
  WindowPart WindowNow() const;
  static WindowPart PartOf(const GameSettings& s) {
    return {s.fullScreen, s.windowSize, s.windowPlace};
  }
  void Save(const WindowPart& window);

  std::string path_;
  GameSettings saved_;
  bool writable_;
  const WindowMode& mode_;
  std::optional<uint32_t> firstMs_;
  // A change not written yet, and since when the window has been so.
  struct Due {
    WindowPart window;
    uint32_t sinceMs;
  };
  std::optional<Due> due_;
  bool warned_ = false;
};
