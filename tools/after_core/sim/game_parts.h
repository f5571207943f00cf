#pragma once
// Where the driver meets parts of the game that a build may not have yet.
// Each is picked up when its header is there (see the two .cpp files), so
// this is the one place to look when a part's interface changes.
#include <memory>

#include "assets/catalogue.h"
#include "shell/platform/platform_services.h"

class JsonLine;

// Pictures and overlay text (sdl/presentation_parts.cpp): the real PNG
// decoder when it and every catalogue picture are built in, else empty
// (blank pictures of the right size); the SDL_ttf overlay writer when it is
// there, else null (no overlay).
PictureDecoder SimPictureDecoder();
std::unique_ptr<TextWriter> SimOverlayWriter();

// The enemy (enemy_parts.cpp): one whole turn run right here on the main
// thread, and the turn's decision state as the "Decision" field.
void SimRunEnemyTurn();
void WriteEnemyDecision(JsonLine& line);
