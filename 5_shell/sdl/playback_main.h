#pragma once
// A recording shown in the game's window: --play at its recorded pace,
// --timedemo as fast as the window allows, with its figures at the end.
// The recording drives the game; of the player's input only the quit key
// and the window's close button count.
#include <SDL.h>

#include "1_platform/platform_services.h"
#include "5_shell/command_line.h"

class AudioDevice;
class MenuBarPainter;
class SdlEventSource;
class SdlPresenter;

struct PlaybackScreen {
  SDL_Window* window;
  SdlPresenter& presenter;
  SdlEventSource& events;
  TextWriter& overlay;
  MenuBarPainter& painter;
  KeyboardSource& keyboard;
  AudioDevice& audio;
  int volume = 100;  // the player's, percent
};

// The process's exit status: 0, or 1 when the recording cannot be read or
// ends in another state than it was recorded in.
int RunPlayback(const GameOptions& options, const PlaybackScreen& screen);
