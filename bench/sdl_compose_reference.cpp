/*
 * Walks the engine's sprite tree depth first and blits each visible sprite to a 16-bit target,
 * then lays the text lines over it. Pictures and strings become surfaces the first time they are
 * drawn and are then reused, so the first frame carries a cost later ones do not. Picture surfaces
 * are filed under the item's address, text surfaces under the string itself. A surface that cannot
 * be made throws with the library's error text.
 */
#include "bench/sdl_compose_reference.h"

#include <stdexcept>

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"
#include "1_platform/sdl/png_decoder.h"
#include "assets/catalogue.h"

SdlComposeReference::SdlComposeReference()
    : target_(SDL_CreateRGBSurfaceWithFormat(0, kSurfaceWidth, kSurfaceHeight, 16,
                                             SDL_PIXELFORMAT_RGB565)),
      font_(OpenEmbeddedFont(12)) {
  if (!target_) throw std::runtime_error(SDL_GetError());
  LoadCatalogue(decoded_, DecodePng);
}

SDL_Surface* SdlComposeReference::PictureSurface(const PictureItem& item) {
  if (auto it = pictures_.find(&item); it != pictures_.end()) return it->second.get();
  // The pixels come from this object's own decoded catalogue, matched by name, while the cache key
  // is the caller's item, which must therefore stay at its address.
  const DecodedPicture& p = decoded_.Find(item.Name())->Picture();
  SdlSurfacePtr owned(
      SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 16, SDL_PIXELFORMAT_RGB565));
  SDL_Surface* s = owned.get();
  if (!s) throw std::runtime_error(SDL_GetError());
  const uint32_t keyRgb = ColorToRgb(item.TransparentColor());
  // A 16-bit key must not collide with a shown pixel that rounds to the
  // same 16-bit value: take the first value no shown pixel has.
  std::vector<bool> used(65536);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint32_t rgb = p.PixelRgb(x, y);
      if (!item.Transparent() || rgb != keyRgb)
        used[Rgb565((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)] = true;
    }
  // If black is the key and a shown pixel also converts to 0, the key moves on to 1; past 65535 it
  // wraps to 0.
  uint16_t key = Rgb565((keyRgb >> 16) & 0xFF, (keyRgb >> 8) & 0xFF, keyRgb & 0xFF);
  while (used[key]) ++key;
  for (int y = 0; y < p.height; ++y) {
    // The pitch counts bytes and may include padding, so the row is found before the cast to
    // 16-bit pixels.
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < p.width; ++x) {
      const uint32_t rgb = p.PixelRgb(x, y);
      row[x] = item.Transparent() && rgb == keyRgb
                   ? key
                   : Rgb565((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
  }
  if (item.Transparent()) SDL_SetColorKey(s, SDL_TRUE, key);
  SDL_SetSurfaceRLE(s, 1);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  pictures_[&item] = std::move(owned);
  return s;
}

SDL_Surface* SdlComposeReference::TextSurface(const std::string& text) {
  if (auto it = texts_.find(text); it != texts_.end()) return it->second.get();
  SdlSurfacePtr s(TTF_RenderUTF8_Blended(font_.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!s) throw std::runtime_error(TTF_GetError());
  return (texts_[text] = std::move(s)).get();
}

void SdlComposeReference::DrawFrame(const PictureItem& item, int frame, int64_t x, int64_t y) {
  if (frame < 0 || frame >= item.FrameCount()) return;
  const int fw = item.FrameWidth(), fh = item.FrameHeight(), cols = item.Columns();
  // Frames lie row by row in the sheet: with 4 columns, frame 6 is column 2, row 1.
  SDL_Rect src{(frame % cols) * fw, (frame / cols) * fh, fw, fh};
  SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), fw, fh};
  SDL_BlitSurface(PictureSurface(item), &src, target_.get(), &dst);
}

void SdlComposeReference::DrawChildren(const TSprite& parent) {
  for (const TSprite* s : parent.DrawList()) {
    const int64_t bx = Trunc(s->WorldX()), by = Trunc(s->WorldY());
    // The test looks at the sprite's position, not its extent: at x = 0 it is skipped, yet its
    // children are still visited.
    const bool visible =
        s->CoversWholeSurface() || (0 < bx && bx < kSurfaceWidth && 0 < by && by < kSurfaceHeight);
    if (!visible) {
      DrawChildren(*s);
      continue;
    }
    if (const auto* image = dynamic_cast<const TImageSprite*>(s); image && image->Image) {
      const PictureItem& item = *image->Image;
      DrawFrame(item, static_cast<int>(image->FrameDrawn()), bx + (0 - item.FrameWidth()) / 2,
                by + (0 - item.FrameHeight()) / 2);
    } else if (const auto* ground = dynamic_cast<const TBackgroundSprite*>(s);
               ground && ground->Image && ground->Tiled && ground->MapCols() > 0) {
      const int64_t w = ground->Image->FrameWidth(), h = ground->Image->FrameHeight();
      const int64_t cols = (kSurfaceWidth + w) / w + 1, rows = (kSurfaceHeight + h) / h + 1;
      // With w = 64 and bx = -100, ox is -36 and fx is 1, so i = 0 draws map column 1 at -36,
      // which is -100 + 64. The loops start at -1 to fill the gap a positive offset leaves.
      const int64_t ox = bx % w, oy = by % h;
      int64_t cx = bx / w, cy = by / h, fx = 0, fy = 0;
      if (cx < 0) fx = -cx, cx = 0;
      if (cy < 0) fy = -cy, cy = 0;
      // C++ remainders keep the dividend's sign, so n is added: -1 with n = 5 gives 4.
      auto wrap = [](int64_t v, int64_t n) { return ((v % n) + n) % n; };
      for (int64_t j = -1; j <= rows; ++j)
        for (int64_t i = -1; i <= cols; ++i) {
          const int32_t frame =
              ground->Cell(static_cast<int32_t>(wrap(i - cx + fx, ground->MapCols())),
                           static_cast<int32_t>(wrap(j - cy + fy, ground->MapRows())));
          if (frame >= 0) DrawFrame(*ground->Image, frame, i * w + ox, j * h + oy);
        }
    }
    // Children follow their parent, so they land on top of it.
    DrawChildren(*s);
  }
}

void SdlComposeReference::Compose(const TSpriteEngine& engine,
                                  const std::vector<OverlayLine>& overlay, bool withOverlay,
                                  bool withFill) {
  // Without the fill, the previous frame's pixels stay wherever nothing is drawn.
  if (withFill) SDL_FillRect(target_.get(), nullptr, 0);
  DrawChildren(engine);
  if (!withOverlay) return;
  for (const OverlayLine& line : overlay) {
    SDL_Rect dst{line.x, line.y, 0, 0};
    SDL_BlitSurface(TextSurface(line.text), nullptr, target_.get(), &dst);
  }
}
