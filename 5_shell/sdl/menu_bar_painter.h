#pragma once
// Draws the menu bar and its open dropdown with the renderer, in the classic
// light-grey look of a desktop menu. Caption textures are kept by text; the
// coordinates caption changes every step, so the store is bounded, and when
// it is full only the caption unused for longest goes: the fixed captions
// are never rendered again.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/menu_bar.h"

class MenuBarPainter {
 public:
  static constexpr size_t kCacheLimit = 64;

  explicit MenuBarPainter(TTF_Font* font) : font_(font) {}
  ~MenuBarPainter() { ForgetTextures(); }
  MenuBarPainter(const MenuBarPainter&) = delete;
  MenuBarPainter& operator=(const MenuBarPainter&) = delete;

  int TextWidth(const std::string& utf8) const;

  // The strip across the top of the canvas; the dropdown over the picture.
  void DrawStrip(SDL_Renderer* renderer, const MenuBar& bar);
  void DrawDropdown(SDL_Renderer* renderer, const MenuBar& bar);

  // Textures die with their renderer (device reset, renderer recreated).
  void ForgetTextures();

 private:
  struct Caption {
    SdlTexturePtr texture;  // of cacheOwner_
    int w = 0, h = 0;
    uint64_t lastUse = 0;
  };
  void ForgetOldest();
  const Caption& CaptionFor(SDL_Renderer* renderer, const std::string& utf8);
  void DrawText(SDL_Renderer* renderer, const std::string& utf8, int x, int centreY,
                SDL_Color colour);

  TTF_Font* font_;
  SDL_Renderer* cacheOwner_ = nullptr;
  std::unordered_map<std::string, Caption> cache_;
  uint64_t uses_ = 0;
};
