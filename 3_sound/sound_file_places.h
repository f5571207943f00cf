#pragma once
// Where the game looks for "sound.dxg", first to last: the directory it is
// started from (a file there always wins, so a player can try their own),
// the installed game's data directory, and beside the game's program, so an
// installed or unpacked game has its sounds wherever it is started.
#include <string>
#include <vector>

struct DataPlace {
  std::string dir;   // empty: the directory the game is started from
  std::string what;  // the place in the player's words
};

// The game's places on this host, each directory once.
std::vector<DataPlace> SoundFilePlaces();

// The path of `fileName` in the first place that holds something of that
// name (a damaged or unreadable file there is still the one the game
// opens). A name with a directory is only looked for as it is. None: a
// GameError naming every place tried, one to a line.
std::string FindDataFile(const std::string& fileName, const std::vector<DataPlace>& places);
