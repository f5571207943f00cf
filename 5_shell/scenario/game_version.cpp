/*
 * Hands out the build's version text, "0" when none is defined.
 */
#include "5_shell/scenario/game_version.h"

#ifndef REVERISCAPE_VERSION
#define REVERISCAPE_VERSION "0"
#endif

const char* GameVersion() { return REVERISCAPE_VERSION; }
