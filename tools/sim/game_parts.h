#pragma once
// Where the driver meets the SDL-side pictures and text, so the rest of the
// driver needs none of their headers.
#include <memory>

#include "1_platform/platform_services.h"
#include "5_shell/scenario/scenario_runner.h"
#include "assets/catalogue.h"

// Pictures and overlay text (sdl/presentation_parts.cpp): the real PNG
// decoder when every catalogue picture is built in, else empty (blank
// pictures of the right size); the SDL_ttf overlay writer.
PictureDecoder SimPictureDecoder();
std::unique_ptr<TextWriter> SimOverlayWriter();

// Everything the driver runs a scenario with: the pictures and overlay above
// and PNG output for "png". The overlay writer lives as long as this does.
struct SimPresentation {
  SimPresentation();
  std::unique_ptr<TextWriter> overlay;
  ScenarioParts parts;
};
