#pragma once
// The game's one face, DejaVu Sans, built into the binary: the overlay and
// the menu bar open it at their own sizes.
#include "1_platform/sdl/sdl_ptrs.h"

// Opens the face at `points` on a 96 dpi screen (12 points: a 16 pixel em).
// Raises GameError when the font is missing or cannot be opened; TTF_Init
// must have succeeded.
TtfFontPtr OpenEmbeddedFont(int points);

// Keeps SDL2_ttf initialised for as long as it lives.
class TtfLibrary {
 public:
  TtfLibrary();  // raises GameError when SDL2_ttf cannot start
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};
