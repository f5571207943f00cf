#pragma once
// SDL's best software path for the same scene, the figure our composition
// is compared with: every picture pre-converted to an RGB565 surface with
// its colour key and RLE, each frame put with SDL_BlitSurface onto an
// RGB565 target, the overlay strings rendered once and alpha-blitted.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "1_platform/image_catalogue.h"
#include "1_platform/sdl/sdl_ptrs.h"
#include "1_platform/sprite_engine.h"
#include "5_shell/sdl/embedded_font.h"

class PictureItem;

struct OverlayLine {
  int x, y;
  std::string text;
};

class SdlComposeReference {
 public:
  SdlComposeReference();

  // The black fill (unless left out, as the game leaves it out under an
  // opaque ground), every visible sprite in draw order, and (when asked)
  // the overlay lines the frame handler writes.
  void Compose(const TSpriteEngine& engine, const std::vector<OverlayLine>& overlay,
               bool withOverlay = true, bool withFill = true);
  const uint16_t* Row(int y) const {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(target_->pixels) +
                                             y * target_->pitch);
  }

 private:
  SDL_Surface* PictureSurface(const PictureItem& item);
  SDL_Surface* TextSurface(const std::string& text);
  void DrawChildren(const TSprite& parent);
  void DrawFrame(const PictureItem& item, int frame, int64_t x, int64_t y);

  SdlSurfacePtr target_;
  TtfFontPtr font_;
  // The pictures as decoded: the game keeps only the form it draws from.
  TDXImageList decoded_;
  std::map<const PictureItem*, SdlSurfacePtr> pictures_;
  std::map<std::string, SdlSurfacePtr> texts_;
};
