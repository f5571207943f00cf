#pragma once
// Random play for the headless driver: a seeded script of walking, fire,
// rebuild taps and short holds (early: what a rebuild adds stays), enemy turns, focus changes with
// keys held, view switches, the joystick (pulled out while held, too) and frame lags from 0 to an
// hour. The same seed gives the same script. It never quits, so every frame asked for runs.
#include <cstdint>
#include <string>

struct RandomPlay {
  std::string text;           // the scenario, one command a line
  int64_t focusedFrames = 0;  // frames that run (those while the window is in front)
};

// At least `frames` frames that run, with a state line every `printEvery`.
RandomPlay MakeRandomPlay(uint64_t seed, int64_t frames, int64_t printEvery);
