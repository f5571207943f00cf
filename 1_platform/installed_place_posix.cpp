#include "1_platform/installed_place.h"

#ifndef REVERISCAPE_DATA_DIR
#define REVERISCAPE_DATA_DIR "/usr/local/share/reveriscape"
#endif

std::string InstalledPlaceDir() { return REVERISCAPE_DATA_DIR; }
std::string InstalledPlaceStartedBy() { return "as its desktop entry does"; }
