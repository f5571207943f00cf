#pragma once
// The game's icon (the shield, built into the game) on its window, for the
// window list, the task bar and Alt+Tab.
#include <SDL.h>

// False, with nothing changed, when the picture cannot be decoded.
bool SetGameIcon(SDL_Window* window);
