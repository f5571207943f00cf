// The driver's pictures and overlay text: the real ones where this build
// has them, so the picture hashes of a run mean what the player sees.
#include "assets/embedded_files.h"
#include "tools/after_core/sim/game_parts.h"

#if __has_include("assets/sdl/png_decoder.h")
#include "assets/sdl/png_decoder.h"
#define SIM_HAS_PNG_DECODER 1
#endif
#if __has_include("shell/sdl/ttf_text_writer.h")
#include "shell/sdl/embedded_font.h"
#include "shell/sdl/ttf_text_writer.h"
#define SIM_HAS_TTF_WRITER 1
#endif

namespace {
[[maybe_unused]] bool EveryPictureBuiltIn() {
  for (size_t i = 0; i < kCatalogueSize; ++i)
    if (!kCatalogue[i].optional && !FindEmbeddedPicture(kCatalogue[i].name)) return false;
  return true;
}

#ifdef SIM_HAS_TTF_WRITER
// SDL_ttf stays initialised for as long as the writer lives.
class OverlayText : public TextWriter {
 public:
  void TextOut(Surface16& surface, int x, int y, const std::string& utf8) override {
    writer_.TextOut(surface, x, y, utf8);
  }

 private:
  TtfLibrary library_;
  TtfTextWriter writer_;
};
#endif
}  // namespace

PictureDecoder SimPictureDecoder() {
#ifdef SIM_HAS_PNG_DECODER
  if (EveryPictureBuiltIn())
    return [](const unsigned char* data, size_t size, const std::string& name) {
      return DecodePng(data, size, name);
    };
#endif
  return {};
}

std::unique_ptr<TextWriter> SimOverlayWriter() {
#ifdef SIM_HAS_TTF_WRITER
  return std::make_unique<OverlayText>();
#else
  return nullptr;
#endif
}
