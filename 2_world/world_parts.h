#pragma once
// What building the field needs of the game: the sprite engine the pieces
// join and the picture list they take their pictures from. The caller hands
// them in; the world reaches for nothing else.
#include "1_platform/image_catalogue.h"
#include "1_platform/sprite_engine.h"

struct WorldParts {
  TSpriteEngine& engine;
  const TDXImageList& pictures;
};
