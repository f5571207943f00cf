#include "5_shell/sdl/settings_keeper.h"

#include <cstdio>
#include <utility>

#include "5_shell/settings/settings_file.h"

namespace {
// The window manager places and sizes a new window in its own time; what it
// settles on in this long is where the game started, not a change.
constexpr uint32_t kSettleMs = 1000;
// How long a window must keep its new size and place before it is written.
constexpr uint32_t kQuietMs = 500;
}  // namespace

SettingsKeeper::SettingsKeeper(std::string path, GameSettings fileSettings, bool writable,
                               const WindowMode& mode)
    : path_(std::move(path)), saved_(std::move(fileSettings)), writable_(writable), mode_(mode) {}

SettingsKeeper::WindowPart SettingsKeeper::WindowNow() const {
  WindowPart w = PartOf(saved_);
  // A --window or --fullscreen of this run alone is not the player's
  // lasting choice; Alt+Enter is.
  if (mode_.Switched()) w.fullScreen = mode_.FullScreen();
  const RememberedWindow r = mode_.Window();
  if (r.size) w.size = r.size;
  if (r.place) w.place = r.place;
  return w;
}

void SettingsKeeper::Watch(uint32_t nowMs) {
  if (!writable_ || path_.empty()) return;
  if (!firstMs_) firstMs_ = nowMs;
  if (nowMs - *firstMs_ < kSettleMs && !mode_.Switched()) return;
  const WindowPart now = WindowNow();
  if (now == PartOf(saved_)) {
    due_.reset();
    return;
  }
  if (!due_ || due_->window != now) {  // still moving
    due_ = Due{now, nowMs};
    return;
  }
  if (nowMs - due_->sinceMs >= kQuietMs) Finish();
}

void SettingsKeeper::Finish() {
  if (!writable_ || path_.empty()) return;
  const WindowPart now = WindowNow();
  due_.reset();
  if (now != PartOf(saved_)) Save(now);
}

void SettingsKeeper::Save(const WindowPart& window) {
  GameSettings settings = saved_;
  settings.fullScreen = window.fullScreen;
  settings.windowSize = window.size;
  settings.windowPlace = window.place;
  const std::string failed = SaveSettingsFile(path_, settings);
  if (failed.empty()) {
    saved_ = std::move(settings);
    return;
  }
  if (!warned_) std::fprintf(stderr, "reveriscape: cannot save the settings: %s\n", failed.c_str());
  warned_ = true;
}
