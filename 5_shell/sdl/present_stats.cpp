/*
 * Each call to Presented marks one frame: the first only reports itself and starts the clock,
 * later ones are counted per period.
 */
#include "5_shell/sdl/present_stats.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

PresentStats::PresentStats(std::string path)
    : enabled_(SDL_getenv("REVERISCAPE_FRAME_STATS") != nullptr), path_(std::move(path)) {}

void PresentStats::Presented() {
  if (!enabled_) return;
  const uint32_t now = SDL_GetTicks();
  if (first_) {
    first_ = false;
    periodStart_ = now;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "reveriscape: first frame presented at %lld ns (%s)\n",
                 static_cast<long long>(ns), path_.c_str());
    return;
  }
  ++frames_;
  // Checked only when a frame arrives, so a period may run past 1000 ms and its real length is
  // printed. Frames at 0, 500 and 1000 ms give 2.
  if (now - periodStart_ >= 1000) {
    std::fprintf(stderr, "reveriscape: %d frames presented in %u ms\n", frames_,
                 static_cast<unsigned>(now - periodStart_));
    frames_ = 0;
    periodStart_ = now;
  }
}
