#pragma once
// The game's version as a recording names it: a recording made by another
// version is refused, since its rules of play may differ.
const char* GameVersion();
