#pragma once
// Where the installed game keeps its data files and where its program
// lives, for finding "sound.dxg" when the game is started elsewhere.
#include <string>

// The data directory fixed when the game was built (…/share/reveriscape);
// empty where the host has none.
std::string InstalledDataDir();
// The directory of the running program; empty when the system cannot say.
std::string ExecutableDir();
