#pragma once
// Puts a fresh hero and enemy at their start points and resets the view.
void StartRound();
