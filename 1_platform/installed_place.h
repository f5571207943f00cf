#pragma once
// Where the installed game keeps its data files, and how the player's
// desktop starts the game there: the words that end "start the game in
// <dir>, ...".
#include <string>

std::string InstalledPlaceDir();
std::string InstalledPlaceStartedBy();
