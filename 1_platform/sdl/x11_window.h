#pragma once
// The game's window on an X server, the one place beside x11_wait that speaks Xlib (built
// with REVERISCAPE_X11; without it, as on any other window system, there
// is no X server to ask or watch).
//
// What the server offers, for choosing how frames reach the screen and
// whether a full-screen request will be acted on.
//
// And an orderly end when the X display or the window goes away.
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

// Whether the X server behind the window offers direct rendering (DRI2 or
// DRI3): without it, OpenGL can only rasterise in software. True when the
// window is not on an X server.
bool XServerOffersDirectRendering(SDL_Window* window);

// Whether a window manager runs on the window's X server (true elsewhere):
// without one, nobody acts on a full-screen request.
bool WindowManagerRuns(SDL_Window* window);

// The process id of the X server showing the window, as the local socket to
// it tells (Linux); 0 off X, over the network or wherever it cannot be told.
int XServerProcess(SDL_Window* window);

// Main thread, after SDL_Init, from the window's creation on; again once
// rendering is set up, which may have replaced the X window. Does nothing
// unless the video driver is X11.
void WatchX11Display(SDL_Window* window);
// Main thread, in place of SDL_ShowWindow, which on X waits for the window
// to be mapped and would wait for ever, deaf to SIGINT and SIGTERM, once
// the window has been destroyed. This wait also ends when the window is
// lost (the game then ends as for a lost window), at a close request (the
// message loop then ends the game) and after a few seconds with no answer
// from the window manager (the window shows whenever it maps it).
void ShowGameWindow(SDL_Window* window);
// The same in two halves, so that work of the game's own fills the time the
// window manager takes to map the window: the request, which returns at
// once on X, and the wait.
void BeginShowingGameWindow(SDL_Window* window);
void FinishShowingGameWindow(SDL_Window* window);
// Main thread, before the game lets go of its window: takes in what the X
// server still has to say, so that a window another program destroyed
// meanwhile is known (GameWindowLost) before SDL is asked to take it down,
// which it cannot do for a window that is gone.
void SettleX11Display();
// Main thread, once the game has let go of its window and before SDL_Quit,
// which puts Xlib's own error handler back (it would end the process from
// inside SDL_Quit): the server's last errors, about a window that another
// program destroyed just before the game did, reach the game's handler.
void EndX11Watch();
// Whether the game's window went away.
bool GameWindowLost();
// Main thread, once the form and its threads are gone: the line, then the
// end of the process without tearing down the window.
[[noreturn]] void LeaveLostWindow();
