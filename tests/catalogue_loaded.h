#pragma once
// The game's real catalogue, decoded once from the built-in PNGs with the
// decoder the game uses, shared by the catalogue tests.
#include "1_platform/sdl/png_decoder.h"
#include "assets/catalogue.h"

inline const TDXImageList& LoadedCatalogue() {
  static const TDXImageList* list = [] {
    auto* l = new TDXImageList;
    LoadCatalogue(*l, DecodePng);
    return l;
  }();
  return *list;
}

// A copy that can be prepared for drawing without touching the shared one.
inline TDXImageList PreparedCatalogue() {
  TDXImageList l;
  LoadCatalogue(l, DecodePng);
  l.PrepareAll();
  return l;
}
