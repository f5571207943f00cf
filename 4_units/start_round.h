#pragma once
// Puts a fresh hero and enemy at their start points and resets the view.
// It only creates: killing the old pair and counting the frag is the
// caller's job (kill enemy, kill hero, StartRound, frag).
#include "4_units/game_parts.h"

void StartRound(const GameParts& parts);
