#pragma once
// The main block on SDL: the window, the form and the message loop.
// Returns the process's exit status.
#include "5_shell/command_line.h"

int RunGame(const GameOptions& options = {});
