#pragma once
// Where the driver meets the enemy's turns and the SDL-side pictures and
// text, so the rest of the driver needs none of their headers.
#include <memory>

#include "assets/catalogue.h"
#include "shell/platform/platform_services.h"

class JsonLine;

// Pictures and overlay text (sdl/presentation_parts.cpp): the real PNG
// decoder when every catalogue picture is built in, else empty (blank
// pictures of the right size); the SDL_ttf overlay writer.
PictureDecoder SimPictureDecoder();
std::unique_ptr<TextWriter> SimOverlayWriter();

// The enemy (enemy_parts.cpp): one whole turn run right here on the main
// thread, and the turn's decision state as the "Decision" field.
void SimRunEnemyTurn();
void WriteEnemyDecision(JsonLine& line);
