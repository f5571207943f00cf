#pragma once
// Owners for SDL's objects: each one goes, by the call SDL pairs with its
// making, when its owner does, on every way out (a throw included). Whoever
// keeps an SDL object keeps it in one of these; a raw pointer only borrows.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

template <auto Free>
struct SdlFree {
  template <class T>
  void operator()(T* object) const {
    Free(object);
  }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
using SdlPixelFormatPtr = std::unique_ptr<SDL_PixelFormat, SdlFree<SDL_FreeFormat>>;
using SdlRwopsPtr = std::unique_ptr<SDL_RWops, SdlFree<SDL_RWclose>>;
using TtfFontPtr = std::unique_ptr<TTF_Font, SdlFree<TTF_CloseFont>>;
