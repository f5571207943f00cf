/* plain_present: the reference for the game's present path. It shows a
 * changing 641 x 481 RGB565 picture the plain way: a desktop-full-screen
 * window, SDL's default renderer, a streaming RGB565 texture, then
 * SDL_UpdateTexture + SDL_RenderCopy (letterboxed under a 20-pixel strip,
 * nearest neighbour) + SDL_RenderPresent, one frame every 10 ms like the
 * game. Runs for -s seconds (default 15), then prints its frame rate. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 641, kHeight = 481, kStrip = 20, kPaceMs = 10 };

int main(int argc, char** argv) {
  int seconds = 15;
  for (int i = 1; i + 1 < argc; ++i)
    if (strcmp(argv[i], "-s") == 0) seconds = atoi(argv[++i]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "plain_present: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Window* window = SDL_CreateWindow("plain_present", 0, 0, kWidth, kHeight + kStrip,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    fprintf(stderr, "plain_present: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight + kStrip);
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  static Uint16 pixels[kWidth * kHeight];
  const Uint32 start = SDL_GetTicks();
  Uint32 due = start;
  unsigned frames = 0;
  while (SDL_GetTicks() - start < (Uint32)seconds * 1000) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) seconds = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = (Uint16)(i * 7 + frames * 31);
    SDL_UpdateTexture(picture, NULL, pixels, kWidth * 2);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect below = {0, kStrip, kWidth, kHeight};
    SDL_RenderCopy(renderer, picture, NULL, &below);
    SDL_RenderPresent(renderer);
    ++frames;
    due += kPaceMs;
    const Uint32 now = SDL_GetTicks();
    if ((Sint32)(due - now) > 0)
      SDL_Delay(due - now);
    else
      due = now;
  }
  const Uint32 ran = SDL_GetTicks() - start;
  fprintf(stderr, "plain_present: %u frames in %u ms\n", frames, (unsigned)ran);
  SDL_Quit();
  return 0;
}
