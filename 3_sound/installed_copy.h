#pragma once
// The game opens "sound.dxg" in the directory it is started from; an
// installed game keeps its copy in its data directory, where its desktop
// entry starts it. Started elsewhere, the player is told both places.
#include <string>

// The installed game's data directory (…/share/reveriscape).
std::string InstalledDataDir();

// `message` about `fileName` failing to open, with the installed copy named
// when the file is missing here but present in `installedDir`; otherwise
// `message` as it is.
std::string MentionInstalledCopy(const std::string& message, const std::string& fileName,
                                 const std::string& installedDir);
