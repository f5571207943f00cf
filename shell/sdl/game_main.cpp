#include "shell/sdl/game_main.h"

#include <cstdio>

// Placeholder until the SDL window lands.
int RunGame() {
  std::fprintf(stderr, "reveriscape: no window yet\n");
  return 1;
}
