#include "assets/image_catalogue.h"

// Placeholder until the pictures land.
void TDXImageList::RebuildColorTable() { ColorTable = {}; }
