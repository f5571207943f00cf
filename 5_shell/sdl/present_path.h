#pragma once
// Which way frames reach the screen. Without a GPU, SDL's default renderer
// is OpenGL on Mesa's software rasteriser, which spends one or two cores on
// scaling a 641 x 481 picture; writing the window's own surface ourselves
// costs a few per cent. With a GPU the renderer is the cheap way.
//
// REVERISCAPE_PRESENT=surface or =renderer overrides the choice (to compare
// the two on one machine); SDL_RENDER_DRIVER=software asks for the software
// way, which the window surface is.
#include <SDL.h>

enum class PresentPath { WindowSurface, Renderer, SoftwareRenderer };

PresentPath ChoosePresentPath(SDL_Window* window);
