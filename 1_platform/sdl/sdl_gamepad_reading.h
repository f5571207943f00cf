#pragma once
// A pad that SDL's controller database knows (the one built into SDL, plus
// SDL_GAMECONTROLLERCONFIG) read by what its controls are, not by the
// numbers its driver happens to give them: the D-pad and the left stick
// walk, the south button attacks, back quits and start rebuilds, whatever
// the pad's make.
#include <SDL.h>

#include "1_platform/platform_services.h"

// The joystick button number (1..32) the game reads for a pad's control;
// 0 for controls the game leaves unbound.
int GameButtonForPadButton(SDL_GameControllerButton button);

// Fills `reading` as the raw stick would: the left stick as axes X and Y
// (shifted into 0..65535), Z at rest, the mapped buttons, the D-pad.
void ReadGamepad(SDL_GameController* pad, JoystickReading& reading);
