// reveriscape: the main block.
#include "shell/sdl/game_main.h"

int main() { return RunGame(); }
