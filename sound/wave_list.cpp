/*
 * Every lookup raises GameError with the name asked for.
 */
#include "sound/wave_list.h"

#include "shell/platform/game_error.h"

TWaveCollectionItem& TDXWaveList::Find(std::string_view name) {
  (void)sound_;
  throw GameError("Wave '" + std::string(name) + "' not found");
}
