#pragma once
// Keeps the game's end orderly when its X display or window goes away.
// Xlib's own handlers call exit() from whichever thread meets the error,
// which runs the exit handlers under threads that still use what they
// destroy. Instead: a destroyed window (another program closed it, or an X
// error on it) ends the message loop, the game goes down as after "exit"
// and the process then leaves the window system's side as it is, since SDL
// would wait for ever on a window that is no longer there; a broken
// connection to the X server, after which nothing of the window system can
// be used at all, ends the process at once. Both say so in one line on
// standard error and end with status 1.
#include <SDL.h>

#include <string>

// Main thread, after SDL_Init; does nothing unless the video driver is X11.
void WatchX11Display(SDL_Window* window);
// Whether the game's window went away.
bool GameWindowLost();
// Main thread, once the form and its threads are gone: the line, then the
// end of the process without tearing down the window.
[[noreturn]] void LeaveLostWindow();
