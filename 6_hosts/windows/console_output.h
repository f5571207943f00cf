#pragma once
// Where a windowed program's printing goes on Windows. Its standard output
// and error are kept as they are when they lead somewhere (a file, a pipe,
// Wine's terminal); otherwise they go to the console of the program that
// started the game, if there is one.
#include <string>

// Before anything is printed. False when nothing printed would be seen.
bool ConnectStartingConsole();

// A modal error box of the system's own, for the words nobody would see.
void ShowErrorBox(const std::string& caption, const std::string& text);
